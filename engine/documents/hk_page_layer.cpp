/*
 * Runs the page of a view: it builds and updates the page furniture (a background rectangle and a
 * grid), draws it tile by tile for tiled print variants, and decides how display requests reach
 * the host view. The furniture is not held in fields but found by name on an overlay of page 0, so
 * a graphic must be given the same name that is looked up later. On a tiled page
 * HK_draw_page_underlay draws the furniture itself and switches it off, and HK_draw_page_overlay
 * switches it on again, so the two hooks have to run as a pair. active_layer and root_layer steer
 * events and drops, with root_layer being the inner graphic when one is active.
 */
#include "engine/documents/hk_page_layer.h"

#include "engine/canvas/hk_drag_and_drop.h"
#include "engine/parts/hk_graphic_edit.h"
#include "toolkit/coding/kot_send_by_name.h"
#include <cstring>

#include "engine/documents/hk_cached_page_renderer.h"
#include "engine/documents/hk_document_interfaces.h"
#include "engine/documents/hk_magnification_layer.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/documents/hk_layer_manager.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_grid.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_label.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_context_menu.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_image_cache.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"

#include <cmath>
#include <mutex>
#include <string>

namespace {

// Width and height flexible: the graphic follows the page's size.
constexpr uint64_t k_page_layer_flexible_size = 0x100000100ull;

// These are positions in the names array of page_layer_keys, so the two lists must keep the same
// order.
enum Page_Layer_Key : uint32_t {
  k_page_layer_grid_warning_count,
  k_page_layer_magnification,
  k_page_layer_position_readout,
  k_page_layer_grid_color,
  k_page_layer_page_margins,
  k_page_layer_key_count,
};

KOF_String_List *page_layer_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[k_page_layer_key_count] = {"grid_warning_count", "magnification",
                                                              "position_readout", "grid_color", "page_margins"};
    table = hk_parts::make_key_table(names, k_page_layer_key_count);
  });
  return table;
}
KOF_String *page_layer_key(uint32_t index) { return page_layer_keys()->elements[index]; }

// The new string belongs to the caller; the page layer keeps its two names this way and releases
// them in its destructor.
KOF_Widestring *page_layer_new_wide(const char *text) {
  auto *wide = (new KOF_Widestring)->KOF_init_with_capacity(32);
  std::string value(text);
  wide->KOF_append_characters_length(value.data(), uint32_t(value.size()));
  return wide;
}

void page_layer_append(KOF_Widestring *text, const std::string &value) {
  text->KOF_append_characters_length(value.data(), uint32_t(value.size()));
}

// Without a view master or a coordinate layer the answer is a zero rectangle, so callers use it
// without a test.
KOT_Rectangle page_layer_view_rectangle(ZQ_Root *view_master) {
  auto *master = dynamic_cast<KOT_View_Master *>(view_master);
  KOT_Coordinate_Layer *coordinates = master ? master->get_KOT_coordinate_layer() : nullptr;
  return coordinates ? coordinates->get_KOT_view_rectangle() : KOT_Rectangle{};
}

// margins is not a place on the page: its minimum holds the amounts added to the low sides, its
// maximum those taken off the high sides. A frame from (0, 0) to (600, 800) with margins {{10,
// 20}, {30, 40}} gives (10, 20) to (570, 760).
KOT_Rectangle page_layer_inset(KOT_Rectangle frame, KOT_Rectangle margins) {
  return {{frame.minimum.x + margins.minimum.x, frame.minimum.y + margins.minimum.y},
          {frame.maximum.x - margins.maximum.x, frame.maximum.y - margins.maximum.y}};
}

// Inspectable, locked, geometry fixed: how page furniture is edited.
void page_layer_lock(KOT_Graphic_Master *graphic) {
  if (!graphic || !graphic->edit_part) return;
  KOT_Graphic_Edit *edit = graphic->edit_part;
  edit->set_KOT_is_inspectable(1);
  edit->set_KOT_is_locked(1);
  edit->set_KOT_is_geometry_editable(0);
  edit->set_KOT_size_state(KOT_SIZE_STATE_FIXED);
}

// Null when the draw part or its attributes are missing or of another type, so the result must be
// tested before use.
HK_Graphic_Style_Attributes *page_layer_style(KOT_Graphic_Master *graphic) {
  auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
  return draw ? dynamic_cast<HK_Graphic_Style_Attributes *>(draw->attributes) : nullptr;
}

KOT_Print_Info *page_layer_print_info(ZQ_Root *document) {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  return holder ? dynamic_cast<KOT_Print_Info *>(holder->get_KOTN_print_info()) : nullptr;
}

// The furniture set-up, both drawing hooks and the grid update share this test, so that they agree
// on which variants are tiled. If they differed, furniture could be switched off and not on again.
bool page_layer_is_tiled(uint32_t layout) {
  return layout == KOT_PRINT_VARIANT_TILES || layout == KOT_PRINT_VARIANT_SYSTEM_PAGINATION ||
         layout == KOT_PRINT_VARIANT_WHOLE_VIEW;
}

// No document, or one that is not a controls holder, counts as kind 1, the desktop case.
uint32_t page_layer_facility_kind(ZQ_Root *document) {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  return holder ? holder->KOTN_facility_kind() : 1;
}

HK_Page_Point_Mapping *page_layer_root_mapping(ZQ_Root *view_master) {
  auto *master = dynamic_cast<KOT_View_Master *>(view_master);
  auto *display = master ? dynamic_cast<HK_Display_Layer *>(master->get_KOT_display_layer()) : nullptr;
  return display ? display->get_HK_display_mapping() : nullptr;
}

KOT_Display_Layer *page_layer_display_layer(ZQ_Root *view_master) {
  auto *master = dynamic_cast<KOT_View_Master *>(view_master);
  return master ? master->get_KOT_display_layer() : nullptr;
}

// In the refreshed caching mode (inspector previews) a graphic whose
// cached image is stale is rendered again at once before it is redisplayed,
// so that the redisplay shows it as it is now. A page of the page-view
// server or one whose view cannot draw only counts its requests.
void page_layer_recache_if_stale(HK_Page_Layer *page, KOT_Graphic_Master *graphic) {
  if (page->get_KOT_page_cache_mode() != KOT_PAGE_CACHE_REFRESHED) return;
  // The graphic needs a bounds part here; both callers have tested for it.
  if (graphic->bounds_part->get_KOT_image_cache_state() != KOT_IMAGE_CACHE_STALE) return;
  if (page_layer_facility_kind(page->get_KOT_document()) == 2) return;
  auto *view = dynamic_cast<KOI_View *>(page->get_KOT_host_view());
  if (!view || !view->KOI_can_draw()) return;
  if (auto *cache = dynamic_cast<KOT_Page_Image_Cache *>(page->get_KOT_page_image_cache()))
    cache->KOT_cache_graphic_now(graphic);
}

// The read-out labels of the root mapping's value writer: the letter and
// the mathematical italic x or y (UTF-16 halves) for a desktop user, the
// letter and a plain x or y for the page-view server.
void page_layer_set_labels(ZQ_Root *view_master, uint32_t letter, uint32_t facility_kind) {
  HK_Page_Point_Mapping *mapping = page_layer_root_mapping(view_master);
  HK_Coordinate_Value_Writer *writer = mapping ? mapping->get_HK_coordinate_value_writer() : nullptr;
  if (!writer) return;
  if (facility_kind == 1) {
    // 0xD835 with 0xDC65 is the surrogate pair for U+1D465, so each label takes three cells for
    // two characters. Kinds other than 1 and 2 leave the labels as they are.
    const uint32_t x[3] = {letter, 0xD835, 0xDC65}, y[3] = {letter, 0xD835, 0xDC66};
    HK_set_widestring_cells(writer->get_HK_x_axis_name(), x, 3);
    HK_set_widestring_cells(writer->get_HK_y_axis_name(), y, 3);
  } else if (facility_kind == 2) {
    const uint32_t x[2] = {letter, 'x'}, y[2] = {letter, 'y'};
    HK_set_widestring_cells(writer->get_HK_x_axis_name(), x, 2);
    HK_set_widestring_cells(writer->get_HK_y_axis_name(), y, 2);
  }
}

}  // namespace

void HK_append_tile_caption(KOF_Widestring *text, uint32_t column, uint32_t row, uint32_t columns, uint32_t rows) {
  if (!text || columns == 0 || rows == 0) return;
  // Rows count upward from the bottom, but tiles are numbered from the top. With 3 columns and 2
  // rows, column 1 of row 1 gives from_top 2 - 1 = 1 and number 1 + 3 × 0 + 1 = 2, so the caption
  // begins "Tile 2/6 (2, 1)". A row past the last is taken as the top one, which keeps the
  // unsigned subtraction from wrapping.
  const uint32_t from_top = row < rows ? rows - row : 1;
  const uint32_t number = column + columns * (from_top - 1) + 1;
  page_layer_append(text, "Tile " + std::to_string(number) + "/" + std::to_string(columns * rows) + " (" +
                              std::to_string(column + 1) + ", " + std::to_string(from_top) + "); ");
}

extern "C" void HK_page_layer_class_setup(int32_t mode) {
  if (mode == 1) page_layer_keys();
}

ZQ_DEFINE_CLASS(HK_Page_Layer, KOT_Page_Layer, {}, {})

HK_Page_Layer *HK_Page_Layer::KOT_init_with_view_master(ZQ_Root *master) {
  if (!KOT_Page_Layer::KOT_init_with_view_master(master)) return nullptr;
  page_layer_keys();
  // This part and those below are made only while missing, so one already in place is kept.
  if (!magnification) magnification = static_cast<HK_Magnification_Layer *>((new HK_Magnification_Layer)->init_HK_with_owner(master));
  if (!page_image_cache) {
    // This reference ends with the block; after it the cache lives on the one taken by the setter.
    ZQ_Ref<HK_Cached_Page_Renderer> cache((new HK_Cached_Page_Renderer)->KOF_init());
    cache->set_KOT_page_widget(master);
    set_KOT_page_image_cache(cache.get());
  }
  if (!position_readout) position_readout = (new HK_Position_Readout)->KOF_init();
  // Assigned on every successful init, even for a readout that was already there, because the
  // mapping belongs to the view master passed in.
  position_readout->readout_mapping = page_layer_root_mapping(master);
  if (!background_name) background_name = page_layer_new_wide("HKF_standard_background");
  if (!grid_name) grid_name = page_layer_new_wide("HKF_grid");
  return this;
}

HK_Page_Layer::~HK_Page_Layer() {
  // Stopped before anything is released, so that the timer cannot fire into a page that is half
  // taken down.
  stop_press_timer();
  drop_context_menu();
  HK_remove_scroll_indicators();
  ZQ_RELEASE(press_indicator);
  ZQ_RELEASE(magnification);
  ZQ_RELEASE(position_readout);
  ZQ_RELEASE(grid_color);
  ZQ_RELEASE(background_name);
  ZQ_RELEASE(grid_name);
}

void HK_Page_Layer::set_HK_magnification(HK_Magnification_Layer *value) {
  if (value == magnification) return;
  // Retained before the old value is released, since the old one may hold the last other reference
  // to the new. The two setters below keep the same order.
  if (value) value->KOF_retain();
  if (magnification) magnification->KOF_release();
  magnification = value;
}

void HK_Page_Layer::set_HK_position_readout(HK_Position_Readout *value) {
  if (value == position_readout) return;
  if (value) value->KOF_retain();
  if (position_readout) position_readout->KOF_release();
  position_readout = value;
}

void HK_Page_Layer::set_HK_grid_color(KOT_Color_Value *value) {
  if (value == grid_color) return;
  if (value) value->KOF_retain();
  if (grid_color) grid_color->KOF_release();
  grid_color = value;
}

// ---- Page furniture ----

KOT_Graphic_Master *HK_Page_Layer::HK_background_overlay() {
  // The furniture lives on the second overlay of page 0, the background page. With no document, no
  // such page or fewer than two overlays there is none, and the lookups below answer nullptr.
  auto *book = dynamic_cast<KOT_Document *>(document);
  auto *background = book ? dynamic_cast<HK_Layer_Manager *>(book->get_KOTN_loaded_page(0)) : nullptr;
  KOF_Object_Array *overlays = background ? background->get_HK_overlays() : nullptr;
  if (!overlays || overlays->length < 2) return nullptr;
  return dynamic_cast<KOT_Graphic_Master *>(overlays->elements[1]);
}

KOT_Graphic_Master *HK_Page_Layer::get_HK_standard_background() {
  KOT_Graphic_Master *overlay = HK_background_overlay();
  if (!overlay || !overlay->name_part || !background_name) return nullptr;
  // Looked up afresh at each call, so furniture that has been removed or replaced is never reached
  // through an old pointer.
  return dynamic_cast<KOT_Graphic_Master *>(overlay->name_part->HK_graphic_named(background_name));
}

KOT_Graphic_Master *HK_Page_Layer::get_HK_grid_graph() {
  KOT_Graphic_Master *overlay = HK_background_overlay();
  if (!overlay || !overlay->name_part || !grid_name) return nullptr;
  return dynamic_cast<KOT_Graphic_Master *>(overlay->name_part->HK_graphic_named(grid_name));
}

void HK_Page_Layer::HK_make_standard_background() {
  KOT_Graphic_Master *overlay = HK_background_overlay();
  if (!overlay) return;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(overlay));
  const KOT_Rectangle frame = page_layer_view_rectangle(view_master);
  KOT_Graphic_Master *background = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(overlay);
  if (!background) return;
  // The rectangle takes over the overlay's coordinate mapping, so its frame is read in the same
  // coordinates as the overlay.
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(background->draw_part))
    if (auto *overlay_draw = dynamic_cast<HK_Graphic_Draw *>(overlay->draw_part))
      draw->coordinate_mapping = overlay_draw->coordinate_mapping;
  if (background->container_part) background->container_part->set_KOT_auto_resize_flags(k_page_layer_flexible_size);
  // Filled but not stroked: HK_draw_page_underlay lends it a stroke for the tile borders and puts
  // the old mode back afterwards.
  if (HK_Graphic_Style_Attributes *style = page_layer_style(background)) {
    style->fill_mode = HK_FILL_WINDING;
    style->stroke_mode = 0;
  }
  // The draw part works from what it pulls, so the frame has to be in the source part first.
  if (background->source_part) background->source_part->HK_set_frame(frame);
  if (background->draw_part) background->draw_part->HK_pull_source_data();
  page_layer_lock(background);
  // Without this name get_HK_standard_background could not find the rectangle again.
  if (background->name_part) background->name_part->set_KOT_widget_name(background_name);
  index->HK_register_graphic(background);
}

void HK_Page_Layer::HK_make_grid() {
  if (!position_readout) {
    hk_parts::fix_algorithm(
        ZQ_SEL("HK_make_grid"), this,
        "The grid was unable to be made on demand because the coordinate formatter is not assigned.\n");
    return;
  }
  // A grid colour already chosen is kept; the light grey is the fallback.
  if (!grid_color) grid_color = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0.85f, 0.85f, 0.85f, 1.0f);
  KOT_Graphic_Master *overlay = HK_background_overlay();
  if (!overlay) return;
  ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> builder((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
  // The grid covers the view rectangle less the page margins, whereas the background covers all of
  // it.
  const KOT_Rectangle frame = page_layer_inset(page_layer_view_rectangle(view_master), page_margins);
  KOT_Graphic_Master *grid = builder->HK_assemble_grid_in_overlay_frame(overlay, frame);
  if (!grid) return;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(overlay));
  if (grid->container_part) grid->container_part->set_KOT_auto_resize_flags(k_page_layer_flexible_size);
  // The grid is a screen aid: the underlay tests does_print when printing and so leaves it off the
  // printed tiles.
  if (grid->draw_part) grid->draw_part->set_KOT_does_print(0);
  page_layer_lock(grid);
  if (grid->name_part) grid->name_part->set_KOT_widget_name(grid_name);
  index->HK_register_graphic(grid);
  if (auto *container = dynamic_cast<HK_Graph_Container *>(grid->container_part))
    container->set_HK_skips_refresh_on_resize(1);
  if (grid->edit_part) grid->edit_part->set_KOT_hides_children(1);
  if (auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(grid)) {
    // The grid's axes count page units: one major step per grid spacing,
    // the limits the frame's extent in units, kept so by a points scale.
    struct Direction {
      KOT_Graphic_Master *axis, *lines;
      double spacing, points;
    } const directions[] = {{graph->get_HK_x_axis(), graph->get_HK_x_grid(), grid_spacing.x, points_per_unit.x},
                            {graph->get_HK_y_axis(), graph->get_HK_y_grid(), grid_spacing.y, points_per_unit.y}};
    for (const Direction &d : directions) {
      // Zero, negative or NaN points would give a useless step, so such an axis keeps what the
      // builder gave it.
      if (!(d.points > 0)) continue;
      // Spacing is in points, the step in page units: 36 points at 72 points per unit gives a step
      // of 0.5. HK_update_page_graphics goes the other way, 0.5 × 72 = 36.
      const double step = d.spacing / d.points;
      if (HK_Axis_Source *source = HK_axis_source_of(d.axis)) source->set_HK_tick_increment(step);
      // The grid lines need the same step as the axis ticks, or the two would drift apart.
      if (auto *lines = d.lines ? dynamic_cast<HK_Grid_Source *>(d.lines->source_part) : nullptr)
        lines->set_HK_grid_line_increment(step);
      HK_Axis_Draw *draw = HK_axis_draw_of(d.axis);
      if (!draw) continue;
      auto *scale = static_cast<HK_Points_Scale *>((new HK_Points_Scale)->init_HK_with_axis(d.axis));
      if (!scale) continue;
      scale->set_HK_autoscaled_graph(grid);
      scale->set_HK_autoscaled_grid(d.lines);
      scale->set_HK_points_per_unit(d.points);
      // The reference is handled by hand here: the previous scale is released before its place is
      // taken, and the new one stays alive through the reference from its creation.
      if (HK_Axis_Autoscaler *previous = draw->get_HK_axis_autoscaler()) previous->KOF_release();
      draw->set_HK_axis_autoscaler(scale);
    }
    // Comes after the loop, so that both axes have their steps and scales before the limits are
    // fitted to the frame. The colour is applied last, to the finished grid.
    graph->HK_autoscale_grid_to_frame(frame);
    graph->HK_apply_grid_color(grid_color);
  }
  // On a page of this template type the grid is left out of the archive.
  if (template_type == KOT_TEMPLATE_PAGE) grid->is_archivable = 0;
}

void HK_Page_Layer::HK_update_grid_graph_for_context(ZQ_Root *grid, HK_Drawing_Context *context) {
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(grid);
  if (!graph) return;
  auto *book = dynamic_cast<KOT_Document *>(document);
  // Number 0 stands for the background page and also results when there is no document; the title
  // below treats both alike.
  const uint32_t page = book ? book->KOTN_current_page_number() : 0;
  const uint32_t count = book ? book->get_KOTN_highest_page_number() : 0;
  KOF_Widestring *page_title = nullptr;
  if (book && book->get_KOTN_current_page()) page_title = book->get_KOTN_current_page()->title;
  KOT_Print_Info *info = page_layer_print_info(document);
  // Without a print info the page counts as one page per sheet, which is not tiled.
  const uint32_t layout = info ? info->get_KOT_variant() : KOT_PRINT_VARIANT_PAGE_PER_SHEET;
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_with_capacity(64));
  KOT_Rectangle frame;
  bool autoscale = true;
  // A tile frame needs a context, because the context tells which tile is being drawn. Callers
  // that pass nullptr get the frame of the whole view instead.
  if (context && info && page_layer_is_tiled(layout)) {
    const KOT_Point tile = info->tile_size;
    const uint32_t column = context->tile_column, row = context->tile_row;
    // With tiles 500 wide, column 2 starts at x = 1000; margins of 10 on both sides leave the grid
    // 1010 to 1490.
    const KOT_Point origin = {column * tile.x, row * tile.y};
    frame = {{origin.x + page_margins.minimum.x, origin.y + page_margins.minimum.y},
             {origin.x + tile.x - page_margins.maximum.x, origin.y + tile.y - page_margins.maximum.y}};
    if (tile_border_style == HK_TILE_BORDER_SOLID) {
      KOF_widestring_append(title.get(), 0x25A1);
      // With solid borders only the tile at column 0, row 0 refits the axes, so the other tiles
      // repeat its limits. With the other border styles each tile refits them to its own frame.
      autoscale = column == 0 && row == 0;
    }
    HK_append_tile_caption(title.get(), column, row, info->tile_columns, info->tile_rows);
  } else {
    frame = page_layer_inset(page_layer_view_rectangle(view_master), page_margins);
  }
  // A title of the page's own wins over the page number, and on a tiled page either one follows
  // the tile caption.
  if (page_title && page_title->length > 0) {
    for (uint32_t i = 0; i < page_title->length; ++i) KOF_widestring_append(title.get(), page_title->characters[i]);
  } else if (page != 0) {
    page_layer_append(title.get(), "Page " + std::to_string(page) + "/" + std::to_string(count));
  } else {
    page_layer_append(title.get(), "Background Page");
  }
  graph->HK_set_grid_title(title.get());
  graph->HK_set_grid_frame(frame);
  if (autoscale) {
    graph->HK_autoscale_grid_to_frame(frame);
    if (position_readout) {
      // The readout's origin moves along with the refit, so that positions read out and grid lines
      // count from the same corner.
      position_readout->set_HK_x_grid_origin(frame.minimum.x);
      position_readout->set_HK_y_grid_origin(frame.minimum.y);
    }
  }
}

void HK_Page_Layer::HK_apply_grid_color_to_graph(ZQ_Root *graph) {
  // A graph of another class, or a missing grid colour, changes nothing.
  if (auto *grid = dynamic_cast<HK_Single_Coordinate_Graph *>(graph); grid && grid_color) grid->HK_apply_grid_color(grid_color);
}

void HK_Page_Layer::HK_update_page_graphics(uint32_t reason) {
  // The count works as a flag for work done once. The first call with a reason acts and raises it
  // to 1, and later calls skip that part until a reason of HK_PAGE_GRAPHICS_FORCED or above sets
  // it back to 0. It is archived, so a page read back remembers that the work was done.
  if (reason >= HK_PAGE_GRAPHICS_FORCED) grid_warning_count = 0;
  const bool acts = reason != HK_PAGE_GRAPHICS_NONE && grid_warning_count == 0;
  KOT_Graphic_Master *background = get_HK_standard_background();
  KOT_Graphic_Master *grid = get_HK_grid_graph();
  if (acts) {
    KOT_Display_Layer *display = page_layer_display_layer(view_master);
    if (HK_background_overlay()) {
      page_layer_lock(background);
      HK_Graphic_Style_Attributes *style = page_layer_style(background);
      // The display layer may claim to be opaque only when a filled background covers it;
      // otherwise what lies behind has to show through.
      if (display) display->is_opaque = style && style->fill_mode != HK_FILL_NONE ? 1 : 0;
    } else if (display) {
      display->is_opaque = 0;
    }
    if (auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(grid)) {
      const KOT_Point steps = graph->get_HK_grid_tick_increments();
      // The spacing follows the grid as it stands, so steps read from an archive or changed on the
      // graph replace the stored value.
      grid_spacing = {steps.x * points_per_unit.x, steps.y * points_per_unit.y};
      const bool hidden_programmatic =
          !graph->get_HK_grid_draws() && (reason == HK_PAGE_GRAPHICS_VIEW_ONLY || reason == HK_PAGE_GRAPHICS_FORCED);
      if (!hidden_programmatic) {
        page_layer_lock(grid);
        // A grid read without a grid colour keeps the colours it has: the
        // grid colour is taken from its y axis, and only the title follows.
        if (!grid_color) {
          auto *axis = graph->get_HK_y_axis() ? dynamic_cast<HK_Graphic_Draw *>(graph->get_HK_y_axis()->draw_part) : nullptr;
          KOT_Color_Value *stroke = axis && axis->attributes ? axis->attributes->stroke_color : nullptr;
          // A colour object of the page's own is made from the axis colour's record, so the page
          // and the axis do not share one object.
          grid_color = stroke ? (new KOT_Color_Value)->KOT_init_with_color_record(stroke->color)
                              : (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0.85f, 0.85f, 0.85f, 1.0f);
        }
        HK_Graph_Template *layout = graph->get_HK_graph_template();
        KOT_Graphic_Master *title = layout ? layout->get_HK_title_graphic() : nullptr;
        // A title that is not a label, or has no text colour, is left alone.
        if (auto *text = title ? dynamic_cast<HK_Label_Draw *>(title->draw_part) : nullptr)
          if (text->get_HK_text_color()) text->get_HK_text_color()->KOT_copy_from_color(grid_color);
      } else {
        // The overlay cannot be missing here, since the grid was found through it.
        ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(HK_background_overlay()));
        index->HK_unregister_graphic(grid);
        // Forgotten so that the geometry lock at the end does not touch a graphic that is no
        // longer registered.
        grid = nullptr;
        hk_parts::fix_algorithm(ZQ_SEL("HK_update_page_graphics:"), this,
                                "There is a grid for a programmatic document which should be marked as a template. "
                                "You will only see this message once per document.\n");
      }
    }
    ++grid_warning_count;
  }
  // From here on the count plays no part: a normal page has its print set-up and geometry locks
  // renewed at each call, even with HK_PAGE_GRAPHICS_NONE.
  if (template_type != KOT_TEMPLATE_NORMAL_PAGE) return;
  if (KOT_Print_Info *info = page_layer_print_info(document)) HK_prepare_page_for_print_info(info);
  if (background && background->edit_part) background->edit_part->set_KOT_is_geometry_editable(0);
  if (grid && grid->edit_part) grid->edit_part->set_KOT_is_geometry_editable(0);
}

void HK_Page_Layer::HK_prepare_page_for_print_info(ZQ_Root *print_info) {
  auto *info = dynamic_cast<KOT_Print_Info *>(print_info);
  if (!info) return;
  KOT_Graphic_Master *background = get_HK_standard_background(), *grid = get_HK_grid_graph();
  const uint32_t layout = info->get_KOT_variant();
  const uint32_t kind = page_layer_facility_kind(document);
  if (page_layer_is_tiled(layout)) {
    for (KOT_Graphic_Master *graphic : {background, grid}) {
      if (!graphic) continue;
      // A tiled page draws the same graphic several times with different frames, so one cached
      // image cannot serve them all; the old image is dropped and caching is refused below.
      if (graphic->bounds_part) graphic->bounds_part->KOT_clear_image_cache();
      // The grid gets no resize flags on a tiled page, because its frame is computed for the tile
      // being drawn rather than following the page's size.
      if (graphic->container_part)
        graphic->container_part->set_KOT_auto_resize_flags(graphic == background ? k_page_layer_flexible_size : 0);
      if (graphic->edit_part) graphic->edit_part->set_KOT_cache_role(KOT_CACHE_ROLE_NEVER);
    }
    page_layer_set_labels(view_master, 'T', kind);
  } else if (layout == KOT_PRINT_VARIANT_PAGE_PER_SHEET) {
    // With one page per sheet the single tile is the whole host frame: a frame of 600 by 800 sets
    // a tile size of 600 by 800.
    if (auto *host = dynamic_cast<KOI_View *>(host_view))
      info->tile_size = {host->KOI_frame.maximum.x - host->KOI_frame.minimum.x,
                         host->KOI_frame.maximum.y - host->KOI_frame.minimum.y};
    for (KOT_Graphic_Master *graphic : {background, grid}) {
      if (!graphic) continue;
      if (graphic->container_part) graphic->container_part->set_KOT_auto_resize_flags(k_page_layer_flexible_size);
      // Lifts the refusal that the tiled branch sets, for a page that has been switched back from
      // tiles.
      if (graphic->edit_part) graphic->edit_part->set_KOT_cache_role(KOT_CACHE_ROLE_NONE);
    }
    page_layer_set_labels(view_master, 'P', kind);
  }
}

void HK_Page_Layer::HK_apply_print_info(ZQ_Root *print_info) {
  // An object of another class is ignored here, which also spares the redisplay.
  if (!dynamic_cast<KOT_Print_Info *>(print_info)) return;
  HK_prepare_page_for_print_info(print_info);
  KOT_display_all();
}

void HK_Page_Layer::HK_relay_sheet_flags(ZQ_Root *sheet, uint32_t flags) {
  (void)flags;
  // Compared by identity: a change on a sheet other than the current one needs no update of this
  // page.
  if (!sheet || sheet != static_cast<ZQ_Root *>(get_HK_current_sheet_graphic())) return;
  HK_update_grid_graph_for_context(sheet, nullptr);
  KOT_display_all();
}

// ---- Drawing hooks ----

void HK_Page_Layer::HK_draw_page_underlay(ZQ_Root *object) {
  auto *context = dynamic_cast<HK_Drawing_Context *>(object);
  if (!context) return;
  // A page that caches all its graphics renders the stale ones before the
  // screen pass draws from the images.
  if (!context->is_printing && page_cache_mode == KOT_PAGE_CACHE_ALL)
    if (auto *cache = dynamic_cast<KOT_Page_Image_Cache *>(page_image_cache)) cache->KOT_cache_stale();
  if (template_type != KOT_TEMPLATE_NORMAL_PAGE) return;
  KOT_Print_Info *info = page_layer_print_info(document);
  if (!info || !page_layer_is_tiled(info->get_KOT_variant())) return;
  const double w = info->tile_size.x, h = info->tile_size.y;
  // Guards the divisions below against a tile size that is zero, negative or NaN.
  if (!(w > 0) || !(h > 0)) return;
  const KOT_Float_Box update = context->bounds;
  const double x0 = update.minimum.x, y0 = update.minimum.y, x1 = update.maximum.x, y1 = update.maximum.y;
  // The update rectangle is drawn in by one unit on each side, so that merely touching a border
  // does not draw the neighbouring tile. With tiles 500 wide and an update from 499.5 to 1000.5,
  // the first column is floor(500.5 / 500) = 1 and the last is floor(999.5 / 500) = 1.
  const uint32_t first_column = x0 + 1 > 0 ? uint32_t(std::floor((x0 + 1) / w)) : 0;
  const uint32_t first_row = y0 + 1 > 0 ? uint32_t(std::floor((y0 + 1) / h)) : 0;
  // Tested before the conversion, so that a small or negative edge gives column 0 and is never
  // turned into an unsigned number.
  const uint32_t last_column = w < x1 - 1 ? uint32_t(std::floor((x1 - 1) / w)) : 0;
  const uint32_t last_row = h < y1 - 1 ? uint32_t(std::floor((y1 - 1) / h)) : 0;
  // An update that ends within the first tile leaves background and grid switched on, so the
  // ordinary pass draws them.
  if (last_column == 0 && last_row == 0) return;
  const bool printing = context->is_printing != 0;
  if (KOT_Graphic_Master *background = get_HK_standard_background();
      background && background->draw_part && background->draw_part->does_draw &&
      (background->draw_part->does_print || !printing)) {
    // One rectangle graphic stands in for all the tiles, so its real frame is kept here and
    // restored after the loop.
    const KOT_Rectangle reference = background->bounds_part ? background->bounds_part->get_KOT_frame_rectangle() : KOT_Rectangle{};
    HK_Graphic_Style_Attributes *style = page_layer_style(background);
    const uint32_t saved_stroke = style ? style->stroke_mode : 0;
    const float saved_width = style ? style->line_width : 1;
    // Tile borders belong to the screen; a printed page keeps the background's own stroke.
    if (style && !printing && tile_border_style != HK_TILE_BORDER_NONE) {
      style->stroke_mode = 2;
      style->line_width = tile_border_style == HK_TILE_BORDER_SOLID ? 2 : 1;
      if (tile_border_style == HK_TILE_BORDER_DASHED && style->line_dash) {
        const float pattern[2] = {1, 4};
        // Emptied first, as the appends would otherwise lengthen a pattern that is already there.
        style->line_dash->KOF_remove_all_elements();
        for (float dash : pattern) style->line_dash->KOF_float_array_append_element(dash);
      }
    }
    for (uint32_t row = first_row; row <= last_row; ++row)
      for (uint32_t column = first_column; column <= last_column; ++column) {
        context->tile_column = column;
        context->tile_row = row;
        // Neighbouring tiles share an edge: with a width of 500, column 1 ends at 1000, where
        // column 2 begins.
        background->source_part->HK_set_frame({{column * w, row * h}, {(column + 1) * w, (row + 1) * h}});
        background->draw_part->HK_pull_source_data();
        background->draw_part->HK_draw_in_context(context);
      }
    context->tile_column = context->tile_row = 0;
    if (style) {
      style->stroke_mode = saved_stroke;
      style->line_width = saved_width;
      if (style->line_dash) style->line_dash->KOF_remove_all_elements();
    }
    background->source_part->HK_set_frame(reference);
    background->draw_part->HK_pull_source_data();
    // It has just been drawn beneath the page, and the ordinary pass would draw it again as a
    // single untiled rectangle. HK_draw_page_overlay switches it back on.
    background->draw_part->set_KOT_does_draw(0);
  }
  if (KOT_Graphic_Master *grid = get_HK_grid_graph(); grid && grid->draw_part) {
    if (grid->draw_part->does_draw && (!printing || grid->draw_part->does_print)) {
      for (uint32_t row = first_row; row <= last_row; ++row)
        for (uint32_t column = first_column; column <= last_column; ++column) {
          // The tile position travels in the context: the update below reads it for frame and
          // caption, so it has to be set before the call.
          context->tile_column = column;
          context->tile_row = row;
          HK_update_grid_graph_for_context(grid, context);
          grid->draw_part->HK_draw_in_context(context);
        }
      context->tile_column = context->tile_row = 0;
      // The loop leaves the grid with the frame and title of the last tile drawn; this brings it
      // back to the first, along with the readout's origin.
      HK_update_grid_graph_for_context(grid, context);
    }
    grid->draw_part->set_KOT_does_draw(0);
  }
}

void HK_Page_Layer::HK_draw_page_overlay(ZQ_Root *context) {
  // Drawn in the overlay hook so that the bars lie on top of the page; a missing bar or one
  // switched off is passed over.
  for (KOT_Graphic_Master *bar : {press_indicator, horizontal_bar, vertical_bar})
    if (bar && bar->draw_part && bar->draw_part->get_KOT_does_draw()) bar->draw_part->HK_draw_in_context(context);
  // The margins, when the view draws them: a thin grey frame round the
  // grid rectangle, never printed.
  auto *drawing = dynamic_cast<HK_Drawing_Context *>(context);
  auto *master = dynamic_cast<KOT_View_Master *>(view_master);
  auto *widget = master ? dynamic_cast<HK_Graphic_View_Widget *>(master->get_KOT_edit_part()) : nullptr;
  if (drawing && widget && widget->get_HK_margin_drawing_mode() != 0 && !drawing->get_HK_is_printing()) {
    const KOT_Rectangle grid = page_layer_inset(page_layer_view_rectangle(view_master), page_margins);
    const KOT_Color_Record grey = {KOT_COLOR_MODEL_RGB, 0.5f, 0.5f, 0.5f, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
    drawing->HK_set_stroke_color_value(&grey);
    drawing->HK_set_line_width(1);
    // The rectangle is narrowed to float, since the drawing context takes float boxes.
    drawing->HK_stroke_rect({{float(grid.minimum.x), float(grid.minimum.y)}, {float(grid.maximum.x), float(grid.maximum.y)}});
  }
  KOT_Print_Info *info = page_layer_print_info(document);
  // Only a tiled page can have had its furniture switched off by the underlay, so any other page
  // is done here.
  if (!info || !page_layer_is_tiled(info->get_KOT_variant())) return;
  for (KOT_Graphic_Master *graphic : {get_HK_standard_background(), get_HK_grid_graph()})
    if (graphic && graphic->draw_part && graphic->source_part && graphic->source_part->get_KOT_list_index() != UINT32_MAX)
      graphic->draw_part->set_KOT_does_draw(1);
}

// ---- Display requests ----

void HK_Page_Layer::KOT_display_page_rectangle(KOT_Rectangle rectangle) {
  // Counted before the document's kind is tested, so that a page of the page-view server keeps its
  // tally too.
  ++display_request_count;
  if (page_layer_facility_kind(document) == 2) return;
  if (KOT_Display_Layer *display = page_layer_display_layer(view_master))
    display->KOT_deferred_display_in_rectangle(rectangle);
}

void HK_Page_Layer::KOT_display_all() {
  // The first request since KOT_reset_display_requests displays the whole view, and later ones are
  // merely counted. The rectangle requests raise the same count, so after one of those this call
  // displays nothing until the reset.
  if (display_request_count++ > 0) return;
  if (page_layer_facility_kind(document) == 2) return;
  if (auto *view = dynamic_cast<KOI_View *>(host_view); view && view->KOI_can_draw())
    view->KOI_display_in_rect(view->KOI_bounds);
}

void HK_Page_Layer::KOT_reset_display_requests() {
  display_request_count = 0;
  does_display_incrementally = 1;
}

void HK_Page_Layer::HK_display_rect(KOT_Rectangle rectangle) {
  if (page_layer_facility_kind(document) == 2) {
    ++display_request_count;
    return;
  }
  auto *view = dynamic_cast<KOI_View *>(host_view);
  if (!view || !view->KOI_can_draw()) return;
  KOT_Display_Layer *display = page_layer_display_layer(view_master);
  // Without incremental display the rectangle is shown at once, and pending_display_rect stays as
  // it was.
  if (!does_display_incrementally || !display || display->forces_full_display) {
    view->KOI_display_in_rect(rectangle);
    return;
  }
  // The display covers the previous rectangle together with the new one, so that the place a
  // graphic has left is redrawn as well. A move from 0 to 10 on x to 20 to 30 displays 0 to 30.
  // Only the new rectangle is remembered, so the area does not grow from call to call.
  const KOT_Rectangle previous = pending_display_rect;
  pending_display_rect = rectangle;
  display->KOT_deferred_display_in_rectangle(
      {{std::min(rectangle.minimum.x, previous.minimum.x), std::min(rectangle.minimum.y, previous.minimum.y)},
       {std::max(rectangle.maximum.x, previous.maximum.x), std::max(rectangle.maximum.y, previous.maximum.y)}});
}

void HK_Page_Layer::HK_display_graphic_frame(KOT_Graphic_Master *graphic) {
  if (!graphic || !graphic->bounds_part) return;
  auto *view = dynamic_cast<KOI_View *>(host_view);
  // Has to come before both ways of displaying, as either may draw from the cached image.
  page_layer_recache_if_stale(this, graphic);
  if (!does_display_incrementally && view && page_layer_facility_kind(document) != 2) {
    if (view->KOI_can_draw()) view->KOI_display_in_rect(view->KOI_bounds);
    return;
  }
  HK_display_rect(graphic->bounds_part->get_KOT_indicator_rectangle());
}

void HK_Page_Layer::HK_display_graphic(KOT_Graphic_Master *graphic) {
  if (!graphic || !graphic->bounds_part) return;
  if (page_layer_facility_kind(document) == 2) {
    ++display_request_count;
    return;
  }
  auto *view = dynamic_cast<KOI_View *>(host_view);
  if (!view || !view->KOI_can_draw()) return;
  page_layer_recache_if_stale(this, graphic);
  KOT_Display_Layer *display = page_layer_display_layer(view_master);
  if (!does_display_incrementally || !display || display->forces_full_display) {
    view->KOI_display_in_rect(view->KOI_bounds);
    return;
  }
  // A selected graphic shows selection marks as well, so the rectangle that takes in its
  // indicators is the one to redraw.
  const bool selected = graphic->edit_part && graphic->edit_part->get_KOT_is_selected();
  KOT_Rectangle rectangle = selected ? graphic->bounds_part->get_KOT_indicator_rectangle()
                                     : graphic->bounds_part->get_KOT_graphic_rectangle();
  // With embedded views the request goes to the host view rather than the display layer, so the
  // rectangle is first scaled, in place, to view coordinates.
  if (embedded_view_graphics && embedded_view_graphics->length > 0) {
    if (auto *host = dynamic_cast<KOT_Widget_Host_View *>(host_view)) host->KOT_scale_rectangle_to_view(&rectangle);
    view->KOI_deferred_display_in_rect(rectangle);
    return;
  }
  display->KOT_deferred_display_in_rectangle(rectangle);
}

// ---- Layers ----

void HK_Page_Layer::set_KOT_active_layer(ZQ_Root *layer) {
  auto *book = dynamic_cast<KOT_Document *>(document);
  if (auto *manager = book ? dynamic_cast<HK_Layer_Manager *>(book->get_KOTN_current_page()) : nullptr) {
    // The manager is told first, because the index on the next line is read back from it.
    manager->KOTN_activate_overlay(layer);
    active_layer_index = manager->get_HK_active_layer_index();
  }
  active_layer = layer;
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(layer);
  root_layer = graphic;
  if (graphic) {
    ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(graphic));
    // root_layer is the layer itself unless a graphic inside it is active. Events and drops meant
    // for the root then go to that inner graphic.
    if (KOT_Graphic_Master *inner = index->get_HK_innermost_active_graphic()) root_layer = inner;
  }
}

void HK_Page_Layer::KOT_clear_selection_flags() {
  KOT_Page_Layer::KOT_clear_selection_flags();
  // Undoes the step inward made by set_KOT_active_layer: with the selection flags gone, the layer
  // itself takes the events again.
  root_layer = dynamic_cast<KOT_Graphic_Master *>(active_layer);
}

void HK_Page_Layer::HK_set_user_facility(ZQ_Root *holder) {
  KOT_Page_Layer::HK_set_user_facility(holder);
  // Follows the base call, so that the host view updates its rectangles with the new holder
  // already set.
  if (auto *host = dynamic_cast<HK_Graphic_View *>(host_view)) host->KOT_update_view_rectangles();
}

void HK_Page_Layer::KOT_child_did_become_active(ZQ_Root *) {
  hk_parts::need_to_overload(ZQ_SEL("KOT_child_did_become_active:"), this, "This method should never get called.");
}

namespace {
// Declared early for KOT_page_will_detach; the definition stands with the drop helpers further
// down, in the same unnamed namespace.
ZQ_Root *page_layer_edit_of(ZQ_Root *layer);
}  // namespace

void HK_Page_Layer::KOT_page_will_detach(uint32_t reason) {
  KOT_Page_Layer::KOT_page_will_detach(reason);
  // The base has run in every case; ending a press or a hover is for the listed reasons and a page
  // that takes all events. The range test relies on the order of the KOT_SHUT_DOWN constants.
  if (reason < KOT_SHUT_DOWN_CLOSE || reason > KOT_SHUT_DOWN_LEFT_WINDOW || event_mode != KOT_EVENT_MODE_ALL) return;
  if (press_timer) {
    // Set before the timer routine is called by hand, so that it finds the press detaching rather
    // than running out.
    press_state = HK_PRESS_DETACHING;
    HK_press_timer_fired(nullptr);
  }
  if (ZQ_Root *hover = hover_layer) {
    // Cleared before the message is sent, so that a handler coming back to this page finds no
    // hover layer.
    hover_layer = nullptr;
    // Edit parts that keep hover state answer the detaching by name.
    ZQ_Root *edit = page_layer_edit_of(hover);
    const ZQ_Selector detach = ZQ_SEL("KOT_page_will_detach:");
    if (edit && edit->KOF_responds_to_selector(detach)) {
      void *args[1] = {&reason};
      edit->KOF_perform_selector_with_arguments(detach, "vI", args, nullptr);
    }
  }
}

ZQ_Root *HK_Page_Layer::KOT_page_event_target_for(KOT_Event_Record *) {
  // Events go to the edit part of the innermost active graphic; without a root layer there is no
  // target.
  return root_layer ? root_layer->edit_part : nullptr;
}

// ---- Archive ----

KOF_String_List *HK_Page_Layer::get_KOF_key_table() { return page_layer_keys(); }

void HK_Page_Layer::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  // The base writes first and the decoding below reads in the same order. A coder that is not a
  // dictionary coder gets the base's values alone.
  KOT_Page_Layer::KOF_encode_with_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  c->KOF_prepare_nested_coder_for(nullptr);
  c->KOF_encode_unsigned_int_for_key_default(grid_warning_count, page_layer_key(k_page_layer_grid_warning_count), 0);
  c->KOF_encode_object_for_key(magnification, page_layer_key(k_page_layer_magnification));
  c->KOF_encode_object_for_key(position_readout, page_layer_key(k_page_layer_position_readout));
  c->KOF_encode_object_for_key(grid_color, page_layer_key(k_page_layer_grid_color));
  c->KOT_encode_box_for_key(&page_margins, page_layer_key(k_page_layer_page_margins));
}

void HK_Page_Layer::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Page_Layer::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  page_layer_keys();
  // Must come before the objects are decoded: a magnification is initialised with the coder's
  // owner, which has to be this page's view master.
  c->KOF_prepare_nested_coder_for(view_master);
  uint32_t status = 0;
  grid_warning_count =
      c->KOF_decode_unsigned_int_for_key_status(grid_warning_count, page_layer_key(k_page_layer_grid_warning_count), &status);
  ZQ_Root *zoom = c->KOT_decode_object_of_class_for_key_status(
      magnification, HK_Magnification_Layer::KOF_class_record(), page_layer_key(k_page_layer_magnification), &status);
  // The decode took the field's reference and answers the one to keep.
  magnification = static_cast<HK_Magnification_Layer *>(zoom);
  ZQ_Root *readout = c->KOT_decode_object_of_class_for_key_status(
      position_readout, HK_Position_Readout::KOF_class_record(), page_layer_key(k_page_layer_position_readout), &status);
  position_readout = static_cast<HK_Position_Readout *>(readout);
  ZQ_Root *color = c->KOT_decode_object_of_class_for_key_status(
      grid_color, KOT_Color_Value::KOF_class_record(), page_layer_key(k_page_layer_grid_color), &status);
  grid_color = static_cast<KOT_Color_Value *>(color);
  c->KOT_decode_box_for_key_status(&page_margins, page_layer_key(k_page_layer_page_margins), &status);
  // An archive that leaves one of these without a value still yields a working page, since they
  // are made here just as in the init.
  if (!magnification) magnification = static_cast<HK_Magnification_Layer *>((new HK_Magnification_Layer)->init_HK_with_owner(view_master));
  if (!position_readout) position_readout = (new HK_Position_Readout)->KOF_init();
  if (!background_name) background_name = page_layer_new_wide("HKF_standard_background");
  if (!grid_name) grid_name = page_layer_new_wide("HKF_grid");
}

// ---- Drops and refresh ----

namespace {

// The drag types of an edit part: a graphic of the layer, or of the page.
bool page_layer_drag_goes_to_active(uint32_t type) { return type == 2 || (type >= 201 && type <= 203); }
// Types 2 and 201 to 203 go to the active layer, 1 and 101 to 103 to the root layer. Other types,
// such as the 0 used when the graphic has no edit part, find no target.
bool page_layer_drag_goes_to_root(uint32_t type) { return type == 1 || (type >= 101 && type <= 103); }

uint32_t page_layer_drop_scope(ZQ_Root *edit) {
  if (!edit) return 0;
  // A class method found by name, since an edit class need not have one; without it the scope is
  // 0. The type string is checked before the call because the result is written through an untyped
  // pointer into a uint32_t.
  const ZQ_Method_Entry *entry = edit->get_KOF_class()->KOF_class_method_for_selector(KOF_selector_from_name("HK_drop_scope"));
  if (!entry || std::strcmp(entry->types, "I") != 0) return 0;
  uint32_t scope = 0;
  entry->invoke(nullptr, nullptr, &scope);
  return scope;
}

ZQ_Root *page_layer_edit_of(ZQ_Root *layer) {
  auto *master = dynamic_cast<KOT_Graphic_Master *>(layer);
  return master ? master->get_KOT_edit_part() : nullptr;
}

}  // namespace

ZQ_Root *HK_Page_Layer::KOT_handle_dragging_info(ZQ_Root *info) {
  ZQ_Root *source = nullptr;
  KOT_send_for(info, "draggingSource", '@', &source);
  auto *drag = dynamic_cast<HK_Drag_Source *>(source);
  // A drag whose source is not an HK_Drag_Source, such as one begun in another application, is
  // left to the base.
  if (!drag) return KOT_Page_Layer::KOT_handle_dragging_info(info);
  KOT_Graphic_Master *graphic = drag->get_HK_drag_graphic();
  KOT_Graphic_Edit *dragged = graphic ? graphic->get_KOT_edit_part() : nullptr;
  const uint32_t type = dragged ? dragged->get_KOT_drag_type() : 0;
  ZQ_Root *target = nullptr;
  if (page_layer_drag_goes_to_active(type)) {
    target = page_layer_edit_of(active_layer);
  } else if (page_layer_drag_goes_to_root(type)) {
    // A graphic with drop scope 2 is accepted only on the layer itself, so the drop is refused
    // while a graphic inside the layer is the root.
    if (page_layer_drop_scope(dragged) == 2 && root_layer != active_layer) return nullptr;
    target = page_layer_edit_of(root_layer);
  }
  if (!target) return nullptr;
  ZQ_Root *answer = nullptr;
  const ZQ_Method_Entry *entry = target->get_KOF_class()->KOF_instance_method_for_selector(
      KOF_selector_from_name("KOT_handle_dragging_info:"));
  // Arguments and answer travel as untyped pointers, so a method with another signature must not
  // be called.
  if (!entry || std::strcmp(entry->types, "@@") != 0) return nullptr;
  void *args[1] = {&info};
  entry->invoke(target, args, &answer);
  return answer;
}

void HK_Page_Layer::HK_refresh_grid_after_change() {
  KOT_Graphic_Master *grid = get_HK_grid_graph();
  // A hidden grid has nothing to bring up to date, and the redisplay is spared as well.
  if (!grid || !grid->draw_part || !grid->draw_part->does_draw) return;
  HK_update_grid_graph_for_context(grid, nullptr);
  KOT_display_all();
}
