/*
 * Dresses one bound graph with its title label, background rectangle and frame rectangle, and
 * resizes it to its reference rectangle or around a plot area. Binding the graph comes first: it
 * sets the pointer and points the four content indexes at the graph's layers. The title,
 * background and frame live in the background layer and are found there by graphic name, so no
 * pointers to them are kept here. Hiding a title only makes it inactive, and showing it again
 * revives the same label. A changed frame goes into a source part first, and the draw part then
 * pulls it. Autoscaling and the axis lookups are stubs here for subclasses to fill.
 */
#include "engine/graphs/hk_graph_template.h"
#include "engine/parts/hk_content_index_interface.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "engine/axes/hk_axis.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_draw.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_view_layers.h"
#include "toolkit/model/view/kot_view_master.h"

#include <mutex>

namespace {

// One table for the whole process, made on the first call even when several threads arrive
// together.
KOF_String_List *graph_template_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] { keys = hk_parts::make_placeholder_table(); });
  return keys;
}

// The caller holds the reference; the template's destructor releases the indexes made here.
HK_Simple_Content_Index *graph_template_new_index() { return (new HK_Simple_Content_Index)->KOF_init(); }

// The content index of a layer's edit part, nil when it has none yet.
HK_Content_Index_Interface *graph_template_layer_index(KOT_Graphic_Master *layer) {
  auto *edit = layer ? dynamic_cast<HK_Layer_Edit *>(layer->edit_part) : nullptr;
  return edit ? dynamic_cast<HK_Content_Index_Interface *>(edit->get_HK_content_index()) : nullptr;
}

// Does nothing for a nil layer or one whose edit part is not an HK_Layer_Edit.
void graph_template_ensure_helpers(KOT_Graphic_Master *layer) {
  if (auto *edit = layer ? dynamic_cast<HK_Layer_Edit *>(layer->edit_part) : nullptr) edit->HK_ensure_edit_helpers();
}

// The user facility's font pool, reached from the graph's widget through
// its page-swapping layer and that layer's document; a graph whose
// document has no facility of its own (a book made or drawn headless) takes
// the default pool.
KOT_Font_Cover *graph_template_font_pool(KOT_Graphic_Master *graph) {
  auto *view = graph ? dynamic_cast<KOT_View_Master *>(graph->widget) : nullptr;
  ZQ_Root *swapping = view ? view->get_KOT_page_swapping_layer() : nullptr;
  ZQ_Root *document = nullptr, *facility = nullptr, *cover = nullptr;
  // The chain stops at the first getter that does not answer, and every such stop, like a cover of
  // another class, ends at the default pool below.
  if (KOT_send_for(swapping, "get_KOT_document", '@', &document) &&
      KOT_send_for(document, "get_KOT_user_facility", '@', &facility) &&
      KOT_send_for(facility, "get_KOT_font_cover", '@', &cover))
    if (auto *pool = dynamic_cast<KOT_Font_Cover *>(cover)) return pool;
  return KOT_Font_Cover::get_KOT_default_cover();
}

// The view's interned name, else a string of the characters (owned by
// `own`).
KOF_Widestring *graph_template_name(KOT_Graphic_Master *graph, const char *getter, const char *fallback,
                                    ZQ_Ref<KOF_Widestring> &own) {
  // An interned name leaves `own` empty. Otherwise `own` is the only holder of the new string, so
  // the caller must keep it in scope for as long as it uses the returned pointer.
  ZQ_Root *name = nullptr;
  if (graph && KOT_send_for(graph->widget, getter, '@', &name))
    if (auto *interned = dynamic_cast<KOF_Widestring *>(name)) return interned;
  own = ZQ_Ref<KOF_Widestring>((new KOF_Widestring)->KOF_init());
  own->KOF_append_c_string(KOF_note(fallback));
  return own.get();
}

}  // namespace

// ---- HK_Graph_Template ----

HK_Graph_Template *HK_Graph_Template::KOF_init() {
  graph_template_keys();
  if (!ZQ_Root::KOF_init()) return nullptr;
  relayout_titles = 0;
  template_flag = 1;
  fitting_mode = HK_FIT_TO_REFERENCE;
  graph = nullptr;
  // The indexes and the text are made only where the field is still nil, so objects already held
  // are kept and not leaked.
  if (!background_content_index) background_content_index = graph_template_new_index();
  if (!foreground_content_index) foreground_content_index = graph_template_new_index();
  if (!data_background_content_index) data_background_content_index = graph_template_new_index();
  if (!data_foreground_content_index) data_foreground_content_index = graph_template_new_index();
  if (!text) text = (new KOF_Widestring)->KOF_init_with_capacity(128);
  return this;
}

// `graph` is not released: binding stores it without a retain, so the graph must be kept alive
// elsewhere.
HK_Graph_Template::~HK_Graph_Template() {
  ZQ_RELEASE(background_content_index);
  ZQ_RELEASE(foreground_content_index);
  ZQ_RELEASE(data_background_content_index);
  ZQ_RELEASE(data_foreground_content_index);
  ZQ_RELEASE(text);
}

// The draw part pulls the new ranges before the fit, because the plot-area modes read the content
// rectangle from the draw part.
void HK_Graph_Template::HK_refresh_graph_after_autoscale() {
  if (graph && graph->draw_part) graph->draw_part->HK_pull_source_data();
  HK_apply_fitting_mode();
}

void HK_Graph_Template::HK_bind_template_to_graph(KOT_Graphic_Master *bound) {
  // A master that is not an HK_Graph counts as nil, which unbinds the template and clears the
  // graphic of each index.
  graph = dynamic_cast<HK_Graph *>(bound);
  background_content_index->set_HK_cached_graphic(graph ? graph->background_layer : nullptr);
  foreground_content_index->set_HK_cached_graphic(graph ? graph->foreground_layer : nullptr);
  data_background_content_index->set_HK_cached_graphic(graph ? graph->data_background_layer : nullptr);
  data_foreground_content_index->set_HK_cached_graphic(graph ? graph->data_foreground_layer : nullptr);
}

KOT_Graphic_Master *HK_Graph_Template::named_furniture(const char *getter, const char *fallback) {
  KOT_Graphic_Master *layer = graph ? graph->background_layer : nullptr;
  if (!layer || !layer->name_part) return nullptr;
  ZQ_Ref<KOF_Widestring> own;
  KOF_Widestring *name = graph_template_name(graph, getter, fallback, own);
  // Inactive graphics are returned too, so callers test is_active themselves. A match on the layer
  // itself is dropped, or hiding the title could switch off the whole layer.
  auto *found = dynamic_cast<KOT_Graphic_Master *>(layer->name_part->HK_graphic_named(name));
  return found == layer ? nullptr : found;
}

KOT_Graphic_Master *HK_Graph_Template::get_HK_title_graphic() {
  KOT_Graphic_Master *title = named_furniture("get_HK_title_name", "HKA_graph_title");
  // A hidden title is reported as nil here, although the label is still in the layer.
  return title && title->is_active ? title : nullptr;
}

// Unlike the title getter, this also returns an inactive rectangle; HK_show_background needs it to
// revive the old one and not add a second.
KOT_Graphic_Master *HK_Graph_Template::get_HK_background_graphic() {
  return named_furniture("get_HK_background_name", "HKA_graph_background");
}

KOT_Graphic_Master *HK_Graph_Template::get_HK_frame_graphic() {
  return named_furniture("get_HK_frame_name", "HKA_graph_frame");
}

// Needed after each change of is_active, so that the part lists match what is shown. The index of
// the layer's edit part is used when there is one, else the template's own. The lists are rebuilt
// before the bounds are recomputed from them.
void HK_Graph_Template::rebuild_background_layer() {
  KOT_Graphic_Master *layer = graph ? graph->background_layer : nullptr;
  if (HK_Content_Index_Interface *index = graph_template_layer_index(layer)) {
    index->HK_rebuild_part_lists();
    index->HK_recompute_all_bounds();
  } else {
    background_content_index->HK_rebuild_part_lists();
    background_content_index->HK_recompute_all_bounds();
  }
}

KOT_Graphic_Master *HK_Graph_Template::HK_show_title() {
  KOT_Graphic_Master *layer = graph ? graph->background_layer : nullptr;
  if (!layer) return nullptr;
  if (KOT_Graphic_Master *label = named_furniture("get_HK_title_name", "HKA_graph_title")) {
    // A title already on show is returned untouched, so repeated calls cost no rebuild.
    if (label->is_active && label->draw_part && label->draw_part->does_draw) return label;
    // Reviving keeps the label's text, font and place; only the two visibility flags change.
    label->is_active = 1;
    if (label->draw_part) label->draw_part->set_KOT_does_draw(1);
    graph_template_ensure_helpers(layer);
    rebuild_background_layer();
    return label;
  }
  graph_template_ensure_helpers(layer);
  KOT_Graphic_Master *label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(layer);
  if (!label) return nullptr;
  if (label->container_part) label->container_part->set_KOT_auto_resize_flags(0);
  ZQ_Ref<KOF_Widestring> own;
  // This name is what named_furniture searches for. Without it the next call would miss the label
  // and make another.
  if (label->name_part)
    label->name_part->set_KOT_graphic_name(graph_template_name(graph, "get_HK_title_name", "HKA_graph_title", own));
  if (label->edit_part) {
    label->edit_part->set_KOT_size_state(KOT_SIZE_STATE_FIXED);
    label->edit_part->set_KOT_is_locked(1);
  }
  auto *source = dynamic_cast<HK_Label_Source *>(label->source_part);
  if (KOT_Font_Cover *pool = graph_template_font_pool(graph)) {
    // The font is set before the text is measured below, so the label's shape is fitted to the
    // large font. A pool without a large font leaves the label's own.
    if (source && pool->get_KOT_large_font()) source->set_HK_font(pool->get_KOT_large_font());
  } else {
    // The label keeps the font it was made with.
    hk_parts::fix_algorithm(ZQ_SEL("HK_show_title"), this, "The font pool must not be nil.");
  }
  if (source) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
    title->KOF_append_c_string(KOF_note("Title"));
    // The order matters: text first, then its bounds, then the shape fitted to those bounds.
    source->HK_set_text(title.get());
    source->HK_update_text_bounds(3);
    source->HK_fit_shape_to_text();
  }
  background_content_index->set_HK_cached_graphic(layer);
  background_content_index->HK_register_graphic(label);
  return label;
}

// Makes either rectangle in the background layer: the background is filled light gray, fixed in
// size and locked, while the frame has no fill and a line of width 1. Its position is not set
// here; the two show methods do that.
KOT_Graphic_Master *HK_Graph_Template::new_rectangle(bool background) {
  KOT_Graphic_Master *layer = graph ? graph->background_layer : nullptr;
  KOT_Graphic_Master *rectangle = layer ? HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer) : nullptr;
  if (!rectangle) return nullptr;
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(rectangle->draw_part);
  HK_Graphic_Attributes *a = draw ? draw->attributes : nullptr;
  if (background) {
    if (rectangle->edit_part) {
      rectangle->edit_part->set_KOT_size_state(KOT_SIZE_STATE_FIXED);
      rectangle->edit_part->set_KOT_is_locked(1);
    }
    if (a) {
      a->fill_mode = HK_FILL_WINDING;
      a->stroke_mode = 0;
      if (a->fill_color) a->fill_color->set_KOT_gray(0.95f);
    }
  } else if (a) {
    a->fill_mode = HK_FILL_NONE;
    a->stroke_mode = 2;
    a->line_width = 1.0f;
  }
  if (rectangle->container_part) rectangle->container_part->set_KOT_auto_resize_flags(0);
  ZQ_Ref<KOF_Widestring> own;
  KOF_Widestring *name = background
                             ? graph_template_name(graph, "get_HK_background_name", "HKA_graph_background", own)
                             : graph_template_name(graph, "get_HK_frame_name", "HKA_graph_frame", own);
  // Later lookups by the getters depend on this name, as with the title.
  if (rectangle->name_part) rectangle->name_part->set_KOT_graphic_name(name);
  background_content_index->set_HK_cached_graphic(layer);
  background_content_index->HK_register_graphic(rectangle);
  return rectangle;
}

void HK_Graph_Template::HK_show_background() {
  if (!graph || !graph->background_layer || !graph->bounds_part) return;
  // The rectangle takes the graph's reference rectangle on every call, so calling again after the
  // graph was resized brings it back into line.
  const KOT_Rectangle reference = graph->bounds_part->bounds.reference;
  KOT_Graphic_Master *rectangle = get_HK_background_graphic();
  if (rectangle && !rectangle->is_active) {
    rectangle->is_active = 1;
    rebuild_background_layer();
  }
  if (!rectangle) rectangle = new_rectangle(true);
  if (!rectangle) return;
  if (rectangle->source_part) rectangle->source_part->HK_set_frame(reference);
  if (rectangle->draw_part) rectangle->draw_part->HK_pull_source_data();
  // Comes last because the frame has just changed, and bounds computed during a revival would
  // still be those of the old frame.
  background_content_index->HK_recompute_all_bounds();
}

// Works as HK_show_background does, with the outline rectangle: revive or make, set the frame,
// pull, recompute.
void HK_Graph_Template::HK_show_frame() {
  if (!graph || !graph->background_layer || !graph->bounds_part) return;
  const KOT_Rectangle reference = graph->bounds_part->bounds.reference;
  KOT_Graphic_Master *rectangle = get_HK_frame_graphic();
  if (rectangle && !rectangle->is_active) {
    rectangle->is_active = 1;
    rebuild_background_layer();
  }
  if (!rectangle) rectangle = new_rectangle(false);
  if (!rectangle) return;
  if (rectangle->source_part) rectangle->source_part->HK_set_frame(reference);
  if (rectangle->draw_part) rectangle->draw_part->HK_pull_source_data();
  background_content_index->HK_recompute_all_bounds();
}

// Does nothing without a colour or an axis title. In this class HK_y_axis_at returns nil, so an
// effect needs a subclass that supplies axes.
void HK_Graph_Template::HK_set_axis_title_color_for_subcoordinate(KOT_Color_Value *color, uint32_t index) {
  HK_Axis_Draw *draw = color ? HK_axis_draw_of(HK_y_axis_at(index)) : nullptr;
  KOT_Graphic_Master *title = draw ? draw->get_HK_axis_title_graphic() : nullptr;
  auto *label = title ? dynamic_cast<HK_Label_Draw *>(title->draw_part) : nullptr;
  if (!label || !label->get_HK_text_color() || label->get_HK_text_color() == color) return;
  // The values are copied into the label's own colour object, so the label does not come to share
  // the caller's. The test above skips copying a colour onto itself.
  label->get_HK_text_color()->KOT_copy_from_color(color);
}

void HK_Graph_Template::set_HK_shows_graph_title(uint8_t shows) {
  if (shows) {
    HK_show_title();
    return;
  }
  // Hiding never makes a label: with no title, or one already hidden, nothing is rebuilt.
  KOT_Graphic_Master *label = named_furniture("get_HK_title_name", "HKA_graph_title");
  if (!label || !label->is_active) return;
  label->is_active = 0;
  rebuild_background_layer();
}

void HK_Graph_Template::set_HK_graph_title(KOF_Widestring *title) {
  KOT_Graphic_Master *label = named_furniture("get_HK_title_name", "HKA_graph_title");
  // Setting a text does not create a title; HK_show_title must have made one. A hidden label takes
  // the new text but stays hidden.
  if (!label) return;
  if (title) {
    if (auto *source = dynamic_cast<HK_Label_Source *>(label->source_part)) source->HK_set_text(title);
    if (label->draw_part) label->draw_part->HK_pull_source_data();
    // The title is placed anew only when relayout_titles is 1; the init sets 0. `graph` needs no
    // test, since a label can only have been found through it.
    if (relayout_titles == 1)
      if (auto *draw = dynamic_cast<HK_Graph_Draw *>(graph->draw_part)) draw->HK_place_title();
    return;
  }
  if (!label->is_active) return;
  // The label leaves the part lists (it no longer draws or hits) and stays
  // in the layer, inactive, for HK_show_title to bring back.
  label->is_active = 0;
  rebuild_background_layer();
}

// Undoes an earlier plot-area fit by giving the source part the reference rectangle again.
void HK_Graph_Template::HK_fit_graph_to_reference() {
  if (!graph || !graph->bounds_part) return;
  if (graph->source_part) graph->source_part->HK_set_frame(graph->bounds_part->bounds.reference);
  if (graph->draw_part) graph->draw_part->HK_pull_source_data();
}

void HK_Graph_Template::HK_fit_plot_area_to_rect(KOT_Rectangle target) {
  if (!graph || !graph->bounds_part) return;
  // Returning to the reference first makes the content and frame rectangles below belong to the
  // same layout, so their differences are the true margins.
  HK_fit_graph_to_reference();
  auto *draw = dynamic_cast<HK_Graph_Draw *>(graph->draw_part);
  const KOT_Rectangle content = draw ? draw->get_HK_content_view_rect() : KOT_Rectangle{};
  const KOT_Rectangle frame = graph->bounds_part->bounds.reference;
  KOT_Rectangle fitted;
  // The frame is the target plus the present margins. With a frame of 0 to 500 in x, content from
  // 60 to 480 and a target of 100 to 700, the result is 0 - 60 + 100 = 40 to 700 - (480 - 500) =
  // 720. The margins of 60 and 20 then put the plot area at 100 to 700.
  fitted.minimum.x = frame.minimum.x - content.minimum.x + target.minimum.x;
  fitted.minimum.y = frame.minimum.y - content.minimum.y + target.minimum.y;
  fitted.maximum.x = target.maximum.x - (content.maximum.x - frame.maximum.x);
  fitted.maximum.y = target.maximum.y - (content.maximum.y - frame.maximum.y);
  // A frame less than 100 wide falls back to the reference extent. For example, 40 to 120 fails
  // because 40 > 20, while 40 to 140 passes, being exactly 100. Height is tested separately, so
  // one direction can fall back while the other is fitted.
  if (fitted.minimum.x > fitted.maximum.x - 100) {
    fitted.minimum.x = frame.minimum.x;
    fitted.maximum.x = frame.maximum.x;
  }
  if (fitted.minimum.y > fitted.maximum.y - 100) {
    fitted.minimum.y = frame.minimum.y;
    fitted.maximum.y = frame.maximum.y;
  }
  if (graph->source_part) graph->source_part->HK_set_frame(fitted);
  if (graph->draw_part) graph->draw_part->HK_pull_source_data();
}

// Only refreshes the draw part; the frame and the fitting mode are not touched.
void HK_Graph_Template::HK_apply_template() {
  if (graph && graph->draw_part) graph->draw_part->HK_pull_source_data();
}

void HK_Graph_Template::HK_apply_fitting_mode() {
  if (!graph) return;
  auto *view = dynamic_cast<KOT_View_Master *>(graph->widget);
  KOT_Coordinate_Layer *coordinates = view ? view->get_KOT_coordinate_layer() : nullptr;
  const KOT_Rectangle visible = coordinates ? coordinates->get_KOT_view_rectangle() : KOT_Rectangle{};
  switch (fitting_mode) {
    case HK_FIT_PLOT_AREA_TO_VIEW:
      HK_fit_plot_area_to_rect(visible);
      break;
    case HK_FIT_KEEP_PLOT_AREA: {
      auto *draw = dynamic_cast<HK_Graph_Draw *>(graph->draw_part);
      // The present plot area is read and passed by value before the callee resets the graph to
      // its reference, so the callee still aims at the area as it was.
      HK_fit_plot_area_to_rect(draw ? draw->get_HK_content_view_rect() : KOT_Rectangle{});
      break;
    }
    // HK_FIT_TO_REFERENCE, the mode set by the init, has no case of its own and lands here. It
    // returns before the auto-resize capture below, which is for the two plot-area modes.
    default:
      HK_fit_graph_to_reference();
      return;
  }
  if (graph->container_part) graph->container_part->KOT_capture_auto_resize_reference(visible);
}

// Data bounds count only when the foreground data layer's list holds at least one graphic and its
// union is marked valid; an empty list gives 0.
uint8_t HK_Graph_Template::HK_has_data_bounds() {
  HK_Graphic_List *list = graph && graph->data_foreground_layer ? HK_graphic_list_of(graph->data_foreground_layer) : nullptr;
  return list && list->get_HK_graphic_count() > 0 && list->union_bounds_valid ? 1 : 0;
}

// A call that reaches this version reports that a subclass is needed and answers 0.
uint8_t HK_Graph_Template::HK_autoscale() {
  hk_parts::need_to_overload(ZQ_SEL("HK_autoscale"), this, "needs to be subclassed\n");
  return 0;
}

void HK_Graph_Template::HK_set_autoscaler_data_ranges() {
  hk_parts::need_to_overload(ZQ_SEL("HK_set_autoscaler_data_ranges"), this, "needs to be subclassed\n");
}

// Callers must expect nil from these four lookups: this class has no axes or subcoordinates at any
// index.
KOT_Graphic_Master *HK_Graph_Template::HK_x_axis_at(uint32_t) { return nullptr; }
KOT_Graphic_Master *HK_Graph_Template::HK_y_axis_at(uint32_t) { return nullptr; }
HK_Coordinate_Mapping *HK_Graph_Template::HK_subcoordinate_at(uint32_t) { return nullptr; }
HK_Coordinate_Mapping *HK_Graph_Template::HK_subcoordinate_for_at(ZQ_Root *, uint32_t) { return nullptr; }

KOF_String_List *HK_Graph_Template::get_KOF_key_table() { return graph_template_keys(); }
// The template adds nothing of its own to an archive and reads nothing back, so its flags and
// fitting mode stay as the init left them after decoding.
void HK_Graph_Template::KOF_encode_with_coder(KOF_Keyed_Coder *) {}
void HK_Graph_Template::KOF_decode_values_from_coder(KOF_Keyed_Coder *) {}

// ---- HK_Graph_Assembler ----

HK_Graph_Assembler *HK_Graph_Assembler::KOF_init() {
  // A new assembler has the title switched on and no template yet, so a template has to be set
  // before it is used through this field.
  if (!ZQ_Root::KOF_init()) return nullptr;
  shows_title = 1;
  graph_template = nullptr;
  return this;
}

extern "C" void HK_graph_template_class_setup(int32_t phase) {
  // Only phase 1 acts, making the key table ahead of the first template. The later call in
  // KOF_init then finds it made.
  if (phase != 1) return;
  graph_template_keys();
}

ZQ_DEFINE_CLASS(HK_Graph_Template, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Graph_Assembler, ZQ_Root, {}, {})
