/*
 * Implements the graph object: its layers and template, its source box and its resizing rules,
 * with the archiving of all three. The graph owns two outer layers, two data layers and an
 * optional template, and its parts find their way back to it through HK_graph_of. Data notices go
 * to the source's arranger when there is one and to the data layers otherwise. Decoding is the
 * delicate part: layers are read in two rounds under a temporary attachment, with the graph's own
 * values read in between. The key tables shared by encoding and decoding are built once, on first
 * use.
 */
#include "engine/graphs/hk_graph.h"

#include "engine/graphs/hk_graph_edit.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_graph_attachment.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "arrays/families/kog_point_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"

#include <mutex>

namespace {

// These values index graph_names in graph_key_tables, so both must keep the same order. For
// instance k_graph_data_foreground_layer is 3, and entry 3 is "data_foreground_layer".
enum {
  k_graph_background_layer,
  k_graph_foreground_layer,
  k_graph_data_background_layer,
  k_graph_data_foreground_layer,
  k_graph_template,
};
// Indexes container_names in the same way: 0 and 1 are the two resize switches and 2 is the data
// pull switch.
enum { k_graph_container_resizes_foreground, k_graph_container_resizes_background, k_graph_container_skips_pull };

struct Graph_Key_Tables {
  KOF_String_List *graph = nullptr;
  KOF_String_List *source = nullptr;
  KOF_String_List *container = nullptr;
};

// Built under std::call_once, so threads asking at the same time get the same finished tables. The
// reference stays valid because the struct is static.
const Graph_Key_Tables &graph_key_tables() {
  static std::once_flag once;
  static Graph_Key_Tables t;
  std::call_once(once, [] {
    static const char *const graph_names[] = {"background_layer", "foreground_layer", "data_background_layer",
                                              "data_foreground_layer", "graph_template"};
    static const char *const source_names[] = {"graph_box"};
    static const char *const container_names[] = {"resizes_foreground_layer", "resizes_background_layer",
                                                  "skips_data_pull_on_resize"};
    // The count is passed by hand and must equal the number of names in the array above; a new key
    // needs both changed, along with its enum.
    t.graph = hk_parts::make_key_table(graph_names, 5);
    t.source = hk_parts::make_key_table(source_names, 1);
    t.container = hk_parts::make_key_table(container_names, 3);
  });
  return t;
}

// The index is not checked, so pass one of the k_graph_ layer or template values, 0 to 4.
KOF_String *graph_key(int i) { return graph_key_tables().graph->elements[i]; }

HK_Class_Information *graph_record() {
  // Each number is the length of the name beside it, for example 15 for HK_Graph_Source, so a
  // renamed class needs its number changed too. Entries are told apart by position, and a null
  // name with length 0 keeps the place of an entry that is not filled.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Graph", 8},         {"HK_Graph_Source", 15},      {"HK_Graph_Draw", 13},
      {nullptr, 0},            {nullptr, 0},                 {"HK_Graph_Container", 18},
      {"HK_Graph_Script_Part", 20}, {"HK_Graph_Edit", 13}, HK_UNDEFINED_CLASS(HK_Graph_Control),
      {nullptr, 0},            {"ZQPUBLIC_Graph", 14}};
  return HK_engine_class_information_for_run_mode(table);
}

// Gives nil for an object that is not an edit object, and for a part whose master is not a graphic
// master.
KOT_Graphic_Master *graph_part_master(ZQ_Root *part) {
  auto *object = dynamic_cast<KOT_Edit_Object *>(part);
  return object ? dynamic_cast<KOT_Graphic_Master *>(object->get_KOT_master()) : nullptr;
}

// A layer read from the coder: a graphic master or nothing; a present layer
// takes frame mode 2 on its bounds part.
KOT_Graphic_Master *graph_decode_layer(KOT_Dictionary_Coder *coder, KOT_Graphic_Master *current, KOF_String *key) {
  uint32_t status = 0;
  // The class record passed to the coder is what the static_cast below relies on. The status is
  // not looked at; a nil result is how a missing layer shows.
  ZQ_Root *decoded =
      coder->KOT_decode_object_of_class_for_key_status(current, KOT_Graphic_Master::KOF_class_record(), key, &status);
  auto *layer = static_cast<KOT_Graphic_Master *>(decoded);
  if (layer && layer->bounds_part) layer->bounds_part->bounds_state = 2;
  return layer;
}

}  // namespace

// Accepts the graph itself or one of its parts, so callers need not know which they hold. The
// graph test comes first, and the way through the part's master is tried when it fails.
HK_Graph *HK_graph_of(ZQ_Root *object) {
  if (auto *graph = dynamic_cast<HK_Graph *>(object)) return graph;
  return dynamic_cast<HK_Graph *>(graph_part_master(object));
}

// ---- HK_Graph ----

HK_Graph *HK_Graph::KOF_init() {
  // Key tables are made ready before the base class runs, and container_kind is set after it so
  // that this value is the one that stays.
  graph_key_tables();
  if (!HK_Graphic_Master::KOF_init()) return nullptr;
  container_kind = HK_CONTAINER_GRAPH;
  return this;
}

HK_Graph *HK_Graph::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  graph_key_tables();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  container_kind = HK_CONTAINER_GRAPH;
  return this;
}

HK_Graph::~HK_Graph() {
  // The graph holds a reference to each of these five objects, and this is where it gives them up.
  // A new owned field needs a line here as well.
  ZQ_RELEASE(graph_template);
  ZQ_RELEASE(data_foreground_layer);
  ZQ_RELEASE(data_background_layer);
  ZQ_RELEASE(foreground_layer);
  ZQ_RELEASE(background_layer);
}

HK_Class_Information *HK_Graph::HK_class_information() { return graph_record(); }

// The first match wins, in a fixed order: the source's arranger, then the data foreground, then
// the data background. The outer layers are not searched, so an arranger held there is not found
// through this method.
ZQ_Root *HK_Graph::KOT_arranger_with_identifier(uint64_t identifier) {
  if (source_part && source_part->arranger)
    if (KOT_Arranger *found = source_part->arranger->KOT_arranger_with_identifier(identifier)) return found;
  for (KOT_Graphic_Master *layer : {data_foreground_layer, data_background_layer})
    if (layer)
      if (ZQ_Root *found = layer->KOT_arranger_with_identifier(identifier)) return found;
  return nullptr;
}

// Data layers and the source's arranger are all visited here, unlike the update notices below,
// where an arranger takes the place of the layers.
void HK_Graph::KOT_resolve_arranger_references(KOF_Object_Array *graphics) {
  for (KOT_Graphic_Master *layer : {data_foreground_layer, data_background_layer})
    if (layer) layer->KOT_resolve_arranger_references(graphics);
  if (source_part && source_part->arranger) source_part->arranger->KOT_resolve_arranger_references(graphics);
}

void HK_Graph::HK_will_update_data() {
  // With an arranger the layers are not told directly. HK_did_update_data makes the same choice,
  // so the two notices reach the same objects only if the arranger is not added or removed between
  // them.
  if (source_part && source_part->arranger) {
    source_part->arranger->HK_will_update_data();
    return;
  }
  for (KOT_Graphic_Master *layer : {data_foreground_layer, data_background_layer})
    if (layer) layer->HK_will_update_data();
}

// Follows the route of HK_will_update_data and passes the change value on unaltered.
void HK_Graph::HK_did_update_data(uint32_t change) {
  if (source_part && source_part->arranger) {
    source_part->arranger->HK_did_update_data(change);
    return;
  }
  for (KOT_Graphic_Master *layer : {data_foreground_layer, data_background_layer})
    if (layer) layer->HK_did_update_data(change);
}

KOF_String_List *HK_Graph::get_KOF_key_table() { return graph_key_tables().graph; }

void HK_Graph::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Master::KOF_encode_with_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // In this history mode the data layers and the template are left out and just the outer layers
  // follow the master's values. A coder that is not a dictionary coder counts as a full encode.
  const bool outer_only = c && c->get_KOT_coder_history_type() == HK_GRAPH_HISTORY_OUTER_LAYERS;
  // The nested coder is prepared with the graph as owner, after the base class has written its own
  // values and before the first layer is encoded.
  coder->KOF_prepare_nested_coder_for(this);
  if (!outer_only) {
    coder->KOF_encode_object_for_key(data_background_layer, graph_key(k_graph_data_background_layer));
    coder->KOF_encode_object_for_key(data_foreground_layer, graph_key(k_graph_data_foreground_layer));
  }
  coder->KOF_encode_object_for_key(background_layer, graph_key(k_graph_background_layer));
  coder->KOF_encode_object_for_key(foreground_layer, graph_key(k_graph_foreground_layer));
  if (!outer_only) coder->KOF_encode_object_for_key(graph_template, graph_key(k_graph_template));
}

void HK_Graph::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // Without a dictionary coder only the master's values are read; the layers and the template stay
  // as they are.
  if (!c) {
    HK_Graphic_Master::KOF_decode_values_from_coder(coder);
    return;
  }
  // The layers are read without an owner below an attachment that carries
  // the graph, its widget and its owner; the layers' own parts see it too.
  ZQ_Ref<HK_Graph_Attachment> attachment((new HK_Graph_Attachment)->KOF_init());
  // The widget first: without an owner the attachment takes its context
  // from it.
  attachment->set_KOT_page_widget(widget);
  attachment->KOT_attach_graph_owner_graphic(this, owner_graphic);
  KOT_Dictionary_Coder *layers_coder = c->KOF_prepare_nested_coder_for(nullptr);
  KOT_Dictionary_Coder *parts_coder = layers_coder->KOF_prepare_nested_coder_for(nullptr);
  // Both contexts are remembered because the attachment replaces them for the length of the
  // decode.
  ZQ_Root *saved_layers_context = layers_coder->get_KOT_context();
  ZQ_Root *saved_parts_context = parts_coder->get_KOT_context();
  // The coders are captured by reference, so once layers_coder and parts_coder are assigned again
  // below, the same lambda works on the new ones.
  auto install = [&](ZQ_Root *layers_context, ZQ_Root *parts_context) {
    layers_coder->set_KOT_context(layers_context);
    parts_coder->set_KOT_context(parts_context);
  };
  install(attachment.get(), attachment.get());
  auto decode_layers = [&](KOT_Graphic_Master *&first, int first_key, KOT_Graphic_Master *&second, int second_key) {
    // The nested coder is prepared again, without an owner, before each layer and not once per
    // pair.
    c->KOF_prepare_nested_coder_for(nullptr);
    first = graph_decode_layer(c, first, graph_key(first_key));
    c->KOF_prepare_nested_coder_for(nullptr);
    second = graph_decode_layer(c, second, graph_key(second_key));
  };
  // The order matters. The outer layers are read first, then the graph's own values, and the data
  // layers last, because their context is filled from the edit part and the mappings as they stand
  // after the base class has decoded.
  decode_layers(background_layer, k_graph_background_layer, foreground_layer, k_graph_foreground_layer);
  HK_Graphic_Master::KOF_decode_values_from_coder(coder);
  // The data layers take the graph's read-out, magnifier and first mapping.
  auto *edit = dynamic_cast<HK_Graph_Edit *>(edit_part);
  // A graph without an HK_Graph_Edit clears the unit scale and the magnifier, so the data layers
  // do not see values left in the attachment.
  attachment->set_HK_unit_scale(edit ? edit->get_HK_unit_scale() : nullptr);
  attachment->set_HK_enclosing_graph(this);
  attachment->set_HK_graph_magnifier(edit ? edit->get_HK_graph_magnifier() : nullptr);
  KOF_Object_Array *mappings = attachment->get_HK_subcoordinates();
  // Element 0 is used when the list has entries; a missing or empty list gives a nil mapping.
  attachment->set_HK_coordinate_mapping(
      mappings && mappings->length > 0 ? dynamic_cast<HK_Coordinate_Mapping *>(mappings->elements[0]) : nullptr);
  layers_coder = c->KOF_prepare_nested_coder_for(nullptr);
  parts_coder = layers_coder->KOF_prepare_nested_coder_for(nullptr);
  install(attachment.get(), attachment.get());
  decode_layers(data_background_layer, k_graph_data_background_layer, data_foreground_layer,
                k_graph_data_foreground_layer);
  // The earlier contexts go back before the attachment's reference ends with this method, and
  // before the template is read, so neither the template nor a later user of the coders works
  // under it.
  install(saved_layers_context, saved_parts_context);
  // Ownership is set for all four layers once they have been read, since they were decoded without
  // an owner.
  for (KOT_Graphic_Master *layer : {background_layer, foreground_layer, data_background_layer, data_foreground_layer})
    if (layer) layer->set_KOT_owning_graph(this);
  // The template is read with the graph as owner, in contrast to the layers.
  c->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  graph_template = static_cast<HK_Graph_Template *>(c->KOT_decode_object_of_class_for_key_status(
      graph_template, HK_Graph_Template::KOF_class_record(), graph_key(k_graph_template), &status));
  // Binding comes last, when the graph's layers and values are in place for the template to find.
  if (graph_template) graph_template->HK_bind_template_to_graph(this);
}

// ---- HK_Graph_Source ----

HK_Graph_Source *HK_Graph_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Graphic_Source::KOT_init_with_master(master_object)) return nullptr;
  // A new source starts as a square of 100 by 100 at the origin. The corner array is made once and
  // kept if initialisation is repeated.
  graph_box = KOT_Rectangle{{0, 0}, {100, 100}};
  if (!box_corners) box_corners = (new KOG_Point_Array)->KOF_init_with_capacity(4);
  refill_corners();
  return this;
}

HK_Graph_Source::~HK_Graph_Source() { ZQ_RELEASE(box_corners); }

// Keeps box_corners in step with graph_box. The array is derived data, so after changing the box
// call HK_update_geometry instead of editing the corners.
void HK_Graph_Source::refill_corners() {
  if (box_corners)
    box_corners->KOG_set_to_box_corners(
        KOG_Rect{{graph_box.minimum.x, graph_box.minimum.y}, {graph_box.maximum.x, graph_box.maximum.y}});
}

// Replaces the box and lets HK_update_geometry carry it to the corners and the bounds part;
// assigning graph_box directly would leave both behind.
void HK_Graph_Source::HK_set_frame(KOT_Rectangle frame) {
  graph_box = frame;
  HK_update_geometry();
}

void HK_Graph_Source::HK_update_geometry() {
  refill_corners();
  // The reference rectangle on the master's bounds part is a copy of graph_box. A source without a
  // master or bounds part still gets its corners refilled.
  if (KOT_Graphic_Master *m = graph_part_master(this); m && m->bounds_part) m->bounds_part->bounds.reference = graph_box;
}

// Both overrides are empty, so neither a transform nor a path reversal sent to the source alters
// graph_box or its corners.
void HK_Graph_Source::KOT_compute_linear_mapping(KOT_Transform) {}
void HK_Graph_Source::KOT_reverse_path_direction() {}

KOF_String_List *HK_Graph_Source::get_KOF_key_table() { return graph_key_tables().source; }

void HK_Graph_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_encode_with_coder(coder);
  // The box is written only through a dictionary coder. The corners are not written, as they can
  // be rebuilt from the box.
  if (KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder))
    c->KOT_encode_box_for_key(&graph_box, graph_key_tables().source->elements[0]);
}

void HK_Graph_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_decode_values_from_coder(coder);
  uint32_t status = 0;
  if (KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder))
    c->KOT_decode_box_for_key_status(&graph_box, graph_key_tables().source->elements[0], &status);
}

// ---- HK_Graph_Container ----

HK_Graph_Container *HK_Graph_Container::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Graphic_Container::KOT_init_with_master(master_object)) return nullptr;
  // Both outer layers follow a resize by default and the data is pulled again.
  // KOF_encode_with_coder names the same defaults of 1, 1 and 0, so change the two places
  // together.
  resizes_foreground_layer = resizes_background_layer = 1;
  skips_data_pull_on_resize = 0;
  return this;
}

// Resizes the graph and its outer layers, and returns 1 if either the graph's bounds or a layer
// changed. A part that belongs to no graph returns 0 and changes nothing.
uint8_t HK_Graph_Container::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from,
                                                                                     KOT_Rectangle to) {
  HK_Graph *graph = HK_graph_of(this);
  if (!graph) return 0;
  uint8_t changed = 0;
  KOT_Rectangle bounds;
  if (KOT_auto_resize_bounds_from_container_bounds_to_container_bounds(&bounds, from, to)) {
    // The new frame is set before the data is pulled, so the draw part works from the new box.
    // Setting skips_data_pull_on_resize leaves out the pull but still moves the frame.
    if (graph->source_part) graph->source_part->HK_set_frame(bounds);
    if (!skips_data_pull_on_resize && graph->draw_part) graph->draw_part->HK_pull_source_data();
    changed = 1;
  }
  // A layer gets the same from and to rectangles as the graph, not the graph's own new bounds. It
  // is asked even when the graph's bounds stayed the same, so a layer alone can make the result 1.
  // A layer without a container part is passed over.
  auto pass_on = [&](KOT_Graphic_Master *layer) {
    if (layer && layer->container_part &&
        layer->container_part->KOT_auto_resize_from_container_bounds_to_container_bounds(from, to))
      changed = 1;
  };
  if (resizes_foreground_layer) pass_on(graph->foreground_layer);
  if (resizes_background_layer) pass_on(graph->background_layer);
  return changed;
}

KOF_String_List *HK_Graph_Container::get_KOF_key_table() { return graph_key_tables().container; }

void HK_Graph_Container::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Container::KOF_encode_with_coder(coder);
  KOF_String_List *keys = graph_key_tables().container;
  // The last argument is the default for the key, and it has to agree with the value set in
  // KOT_init_with_master.
  coder->KOF_encode_bool_for_key_default(resizes_foreground_layer, keys->elements[k_graph_container_resizes_foreground], 1);
  coder->KOF_encode_bool_for_key_default(resizes_background_layer, keys->elements[k_graph_container_resizes_background], 1);
  coder->KOF_encode_bool_for_key_default(skips_data_pull_on_resize, keys->elements[k_graph_container_skips_pull], 0);
}

void HK_Graph_Container::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Container::KOF_decode_values_from_coder(coder);
  KOF_String_List *keys = graph_key_tables().container;
  uint32_t status = 0;
  // Each field's current value goes in with its key and the result is written back to the field;
  // the shared status is not examined between reads.
  resizes_foreground_layer = coder->KOF_decode_bool_for_key_status(
      resizes_foreground_layer, keys->elements[k_graph_container_resizes_foreground], &status);
  resizes_background_layer = coder->KOF_decode_bool_for_key_status(
      resizes_background_layer, keys->elements[k_graph_container_resizes_background], &status);
  skips_data_pull_on_resize = coder->KOF_decode_bool_for_key_status(
      skips_data_pull_on_resize, keys->elements[k_graph_container_skips_pull], &status);
}

extern "C" void HK_graph_class_setup(int32_t phase) {
  // Work is done in phase 1 and other phases return at once. The key tables would also be built on
  // first use, so this call just brings that forward.
  if (phase != 1) return;
  graph_key_tables();
  graph_record();
}

ZQ_DEFINE_CLASS(HK_Graph, HK_Graphic_Master, {}, {})
ZQ_DEFINE_CLASS(HK_Graph_Parameters, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Graph_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Graph_Container, HK_Graphic_Container, {}, {})
