/*
 * Draws the links and the label that tie a graphic to others in its list, with one link graphic
 * and one label graphic that are moved from place to place. The base helper links centres; the
 * subclass joins points of the owner and its two list neighbours in modes from
 * HK_NETWORK_FIRST_POINT_MODE on and leaves lower modes to the base. Marking has to come before
 * drawing, since it sets the draw flags of the graphics and, in the subclass, finds the point
 * arrays that drawing reads. Settings and both graphics are archived, the neighbour links are not.
 */
#include "engine/canvas/hk_vertex_index_helper.h"

#include "arrays/families/kog_float_point_array.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_label_text_coder.h"
#include "engine/kinds/hk_line.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// The values index the table made in network_keys, so a new key needs the same place in both
// lists.
enum Network_Key : uint32_t {
  k_network_connection_type,
  k_network_draws_link,
  k_network_draws_label,
  k_network_link_graphic,
  k_network_label_graphic,
};

// Built once, even when several threads ask first, and kept from then on. The count passed with
// the names has to grow with them.
KOF_String_List *network_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {"network_connection_type", "network_draws_link", "network_draws_label",
                                        "network_link_graphic", "network_label_graphic"};
    table = hk_parts::make_key_table(names, 5);
  });
  return table;
}

// There is no range check, so k has to be a Network_Key value.
KOF_String *network_key(uint32_t k) { return network_keys()->elements[k]; }

// The label mode (the keypad code placing the text in its frame) of a
// network label.
constexpr uint32_t k_network_label_mode = 7;

// Nil when the graphic has no draw part or one of another kind; callers then leave coordinates
// unmapped.
HK_Coordinate_Mapping *network_mapping_of(KOT_Graphic_Master *g) {
  auto *draw = g ? dynamic_cast<HK_Graphic_Draw *>(g->draw_part) : nullptr;
  return draw ? draw->coordinate_mapping : nullptr;
}

// Nil when the link graphic is not a line; it can still be framed and drawn, but has no rising
// flag to set.
HK_Line_Source *network_line_of(KOT_Graphic_Master *link) {
  return link ? dynamic_cast<HK_Line_Source *>(link->source_part) : nullptr;
}

// A draw part's indexed view points and first view index (0 unless the
// indexed points are its view points).
KOG_Float_Point_Array *network_points_of(KOT_Graphic_Master *g, uint32_t *first) {
  *first = 0;
  if (!g || !g->draw_part) return nullptr;
  ZQ_Root *indexed = nullptr, *view = nullptr;
  if (!KOT_send_for(g->draw_part, "get_HK_indexed_view_points", '@', &indexed) || !indexed) return nullptr;
  uint32_t index = 0;
  // The first index is taken only if all three tests hold. Otherwise the 0 set at the top stands,
  // which is also what the caller finds when the result is nil.
  if (KOT_send_for(g->draw_part, "get_HK_view_points", '@', &view) && view == indexed &&
      KOT_send_for(g->draw_part, "get_HK_first_view_index", 'I', &index))
    *first = index;
  return dynamic_cast<KOG_Float_Point_Array *>(indexed);
}

// Rejects infinite coordinates as well as NaN, whereas network_or_own replaces NaN only, so an
// infinite neighbour still has to be tested after it.
bool network_finite(KOT_Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A point with a coordinate that is not a number becomes the own point.
KOT_Point network_or_own(KOT_Point p, KOT_Point own) { return std::isnan(p.x) || std::isnan(p.y) ? own : p; }

// Tells the graphic that holds the list to rebuild its vertex passes.
void network_mark_layer(KOT_Graphic_Master *owner) {
  KOT_Graphic_Master *layer = owner ? owner->owner_graphic : nullptr;
  if (!layer || !layer->draw_part) return;
  // Both flags are sent by name, and a draw part that does not respond to one is passed over
  // without a report.
  for (const char *name : {"set_HK_has_vertex_index_passes:", "set_HK_vertex_index_passes_stale:"}) {
    const ZQ_Selector selector = KOF_selector_from_name(name);
    uint8_t flag = 1;
    // The argument list holds the address of the flag, so the flag must live until the call is
    // done and stay one byte wide.
    void *args[] = {&flag};
    if (layer->draw_part->KOF_responds_to_selector(selector))
      layer->draw_part->KOF_perform_selector_with_arguments(selector, "vC", args, nullptr);
  }
}

}  // namespace

// ---- HK_Vertex_Index_Helper ----

HK_Vertex_Index_Helper *HK_Vertex_Index_Helper::HK_init_with_network_owner(KOT_Graphic_Master *owner) {
  // Makes the key table before anything else, so the coding methods find it ready.
  network_keys();
  if (!KOF_init()) return nullptr;
  network_owner = owner;
  connection_type = HK_NETWORK_NONE;
  // Links and label are switched on from the start, but with type HK_NETWORK_NONE no graphic is
  // marked and no link is drawn until a type is chosen.
  draws_link = draws_label = 1;
  return this;
}

HK_Vertex_Index_Helper *HK_Vertex_Index_Helper::HK_init_with_master(ZQ_Root *master) {
  return HK_init_with_network_owner(HK_graphic_master_of(master));
}

ZQ_Root *HK_Vertex_Index_Helper::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  auto *c = hk_parts::dictionary_coder(coder);
  // The new helper belongs to the owner that the coder names. The init must run before the values
  // are read, because decoding hands the present values to the coder as it asks for each setting.
  if (!HK_init_with_network_owner(HK_graphic_master_of(c ? c->get_KOT_owner() : nullptr))) return nullptr;
  KOF_decode_values_from_coder(coder);
  return this;
}

// Releases the two graphics this helper owns. The network owner is left alone, as the init only
// stores its pointer.
HK_Vertex_Index_Helper::~HK_Vertex_Index_Helper() {
  ZQ_RELEASE(link_graphic);
  ZQ_RELEASE(label_graphic);
}

// Centre of the graphic's bounds in view coordinates, or a NaN point without a bounds part. The
// box is mapped with the owner's mapping, not with that of g, so the centres share one coordinate
// system.
KOT_Point HK_Vertex_Index_Helper::view_centre_of(KOT_Graphic_Master *g) const {
  if (!g || !g->bounds_part) return KOT_Point{NAN, NAN};
  const KOT_Rectangle r = g->bounds_part->bounds.reference;
  KOG_Rect view{{r.minimum.x, r.minimum.y}, {r.maximum.x, r.maximum.y}};
  if (HK_Coordinate_Mapping *mapping = network_mapping_of(network_owner)) mapping->HK_rect_to_view(&view);
  // The middle is taken after the mapping: on an axis that is not linear, the middle of the mapped
  // box differs from the mapped middle. View edges 20 and 60 give 40.
  return KOT_Point{static_cast<float>((view.first.x + view.second.x) / 2),
                   static_cast<float>((view.first.y + view.second.y) / 2)};
}

void HK_Vertex_Index_Helper::HK_mark_networked_graphics(KOF_Object_Array *graphics) {
  if (connection_type == HK_NETWORK_NONE || !graphics) return;
  // With neither a link nor a label to draw, the graphics keep their own drawing unchanged.
  if (!((link_graphic && draws_link) || (label_graphic && draws_label))) return;
  for (uint32_t i = 0; i < graphics->length; ++i) {
    KOT_Graphic_Master *g = HK_graphic_master_of(graphics->elements[i]);
    // The owner and excluded graphics keep their flags. The link drawing skips by the same test,
    // so keep both alike, or links would lead to graphics that were never marked.
    if (!g || g == network_owner || !g->draw_part || g->draw_part->get_KOT_is_excluded_from_network()) continue;
    g->draw_part->set_KOT_is_networked(1);
    // A networked graphic may hide itself and leave the picture to its link; its draw part decides
    // through this second flag.
    g->draw_part->set_KOT_does_draw(g->draw_part->get_KOT_does_draw_when_networked());
  }
  network_mark_layer(network_owner);
}

// Turns two end points into a box and a direction, since a line graphic is placed by its frame.
// From (10, 40) to (30, 20) the box is (10, 20) to (30, 40) and rising is 0, as x grows while y
// falls; from (10, 20) to (30, 40) the box is the same and rising is 1.
void HK_Vertex_Index_Helper::HK_draw_link_from_to_in_context(KOT_Point p, KOT_Point q, HK_Drawing_Context *context) {
  draw_link_box(KOT_Rectangle{{std::min(p.x, q.x), std::min(p.y, q.y)}, {std::max(p.x, q.x), std::max(p.y, q.y)}},
                (p.x < q.x) == (p.y < q.y), context);
}

// Moves the shared link graphic and draws it at once. Its frame and direction stay changed
// afterwards, so whoever calls this in a loop saves them before and puts them back after.
void HK_Vertex_Index_Helper::draw_link_box(KOT_Rectangle box, uint8_t rising, HK_Drawing_Context *context) {
  if (!link_graphic || !link_graphic->source_part) return;
  link_graphic->source_part->HK_set_frame(box);
  if (HK_Line_Source *line = network_line_of(link_graphic)) line->set_HK_line_rising(rising);
  if (link_graphic->draw_part) {
    // The draw part works from data pulled from the source part, so the pull must follow the new
    // frame and direction and precede the drawing.
    link_graphic->draw_part->HK_pull_source_data();
    link_graphic->draw_part->HK_draw_in_context(context);
  }
}

void HK_Vertex_Index_Helper::HK_draw_network_links_in_context(KOF_Object_Array *graphics,
                                                              HK_Drawing_Context *context) {
  // A list of fewer than two graphics has no partner for the owner.
  if (!link_graphic || !draws_link || connection_type == HK_NETWORK_NONE || !graphics || graphics->length < 2) return;
  // Only the two centre types are drawn here; other types leave the link graphic untouched.
  if (connection_type != HK_NETWORK_FROM_CENTRE && connection_type != HK_NETWORK_FROM_CENTRE_TOO) return;
  KOT_Graphic_Bounds_Part *bounds = link_graphic->bounds_part;
  // A copy, not a reference, because each link drawn below overwrites the frame.
  const KOT_Rectangle saved = bounds ? bounds->bounds.reference : KOT_Rectangle{};
  HK_Line_Source *line = network_line_of(link_graphic);
  const uint8_t rising = line ? line->get_HK_line_rising() : 1;
  // The owner's centre is the start of every link, so it is worked out once, before the loop.
  const KOT_Point c0 = view_centre_of(network_owner);
  for (uint32_t i = 0; i < graphics->length; ++i) {
    KOT_Graphic_Master *g = HK_graphic_master_of(graphics->elements[i]);
    if (!g || g == network_owner || !g->draw_part || g->draw_part->get_KOT_is_excluded_from_network()) continue;
    HK_draw_link_from_to_in_context(c0, view_centre_of(g), context);
  }
  // Direction and frame go back first and the pull comes last, so that the draw part too ends with
  // the stored values and not those of the last link.
  if (line) line->set_HK_line_rising(rising);
  if (link_graphic->source_part) link_graphic->source_part->HK_set_frame(saved);
  if (link_graphic->draw_part) link_graphic->draw_part->HK_pull_source_data();
}

// Centres the label on the owner and draws it; the list of graphics is not used.
void HK_Vertex_Index_Helper::HK_draw_network_label_in_context(KOF_Object_Array *, HK_Drawing_Context *context) {
  if (!label_graphic || !draws_label || !label_graphic->bounds_part || !label_graphic->source_part) return;
  const KOT_Point c = view_centre_of(network_owner);
  const KOT_Rectangle r = label_graphic->bounds_part->bounds.reference;
  // Half the label's present size, which the new frame keeps. A label 40 wide and 10 high around
  // (100, 50) gets the frame (80, 45) to (120, 55). The frame is not put back, and needs no
  // restoring for the next drawing, which reads only the size from it.
  const double w = (r.maximum.x - r.minimum.x) / 2, h = (r.maximum.y - r.minimum.y) / 2;
  label_graphic->source_part->HK_set_frame(KOT_Rectangle{{c.x - w, c.y - h}, {c.x + w, c.y + h}});
  if (label_graphic->draw_part) {
    label_graphic->draw_part->HK_pull_source_data();
    label_graphic->draw_part->HK_draw_in_context(context);
  }
}

KOF_String_List *HK_Vertex_Index_Helper::get_KOF_key_table() { return network_keys(); }

void HK_Vertex_Index_Helper::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  coder->KOF_prepare_nested_coder_for(this);
  // The defaults for the two flags match what the init sets; changing one side alone would alter
  // how archives without these keys are read.
  coder->KOF_encode_unsigned_for_key_default(connection_type, network_key(k_network_connection_type), 0);
  coder->KOF_encode_bool_for_key_default(draws_link, network_key(k_network_draws_link), 1);
  coder->KOF_encode_bool_for_key_default(draws_label, network_key(k_network_draws_label), 1);
  // A missing graphic is written as no key at all, which decoding reads as none.
  if (link_graphic) coder->KOF_encode_object_for_key(link_graphic, network_key(k_network_link_graphic));
  if (label_graphic) coder->KOF_encode_object_for_key(label_graphic, network_key(k_network_label_graphic));
}

void HK_Vertex_Index_Helper::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  // The status of the three settings is not looked at. The same variable serves the graphics
  // below, so it must be tested right after each of them is decoded.
  connection_type = coder->KOF_decode_unsigned_for_key_status(connection_type,
                                                              network_key(k_network_connection_type), &status);
  draws_link = coder->KOF_decode_bool_for_key_status(draws_link, network_key(k_network_draws_link), &status);
  draws_label = coder->KOF_decode_bool_for_key_status(draws_label, network_key(k_network_draws_label), &status);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // Another kind of coder cannot decode graphics here, so both stay as they were.
  if (!c) return;
  // A graphic whose key is absent is released and becomes nil, except in a
  // partial archive of the objects along a selected path (which leaves
  // the others out rather than writing them as none).
  const bool keeps_absent = c->coding_purpose == KOT_CODING_PURPOSE_OBJECT_PATH;
  link_graphic = HK_graphic_master_of(c->KOT_decode_object_of_class_for_key_status(
      link_graphic, KOT_Graphic_Master::KOF_class_record(), network_key(k_network_link_graphic), &status));
  if (!keeps_absent && status == KOF_NOT_FOUND) ZQ_RELEASE(link_graphic);
  label_graphic = HK_graphic_master_of(c->KOT_decode_object_of_class_for_key_status(
      label_graphic, KOT_Graphic_Master::KOF_class_record(), network_key(k_network_label_graphic), &status));
  if (!keeps_absent && status == KOF_NOT_FOUND) ZQ_RELEASE(label_graphic);
  // A label read back takes the network label's placement of its text
  // and a box that fits the text.
  auto *label_draw = label_graphic ? dynamic_cast<HK_Label_Draw *>(label_graphic->draw_part) : nullptr;
  // A label that already has the mode keeps its stored frame, and is not fitted again.
  if (label_draw && label_draw->get_HK_label_mode() != k_network_label_mode) {
    label_draw->set_HK_label_mode(k_network_label_mode);
    // The fit keeps the corner of the frame the label was stored with.
    label_draw->HK_pull_source_data();
    ZQ_Ref<HK_Label_Text_Coder> fit((new HK_Label_Text_Coder)->HK_init_with_graphic(label_graphic));
    if (fit) fit->HK_size_to_fit();
  }
}

// ---- HK_Reverse_Vertex_Index ----

HK_Reverse_Vertex_Index *HK_Reverse_Vertex_Index::HK_init_with_network_owner(KOT_Graphic_Master *owner) {
  if (!HK_Vertex_Index_Helper::HK_init_with_network_owner(owner)) return nullptr;
  HK_clear_links();
  return this;
}

// The neighbours and their arrays are dropped without a release, as they are borrowed from the
// list. All fields are cleared together, because drawing tests only the two graphics before it
// uses the arrays.
void HK_Reverse_Vertex_Index::HK_clear_links() {
  previous_graphic = next_graphic = nullptr;
  own_points = previous_points = next_points = nullptr;
  own_first_index = previous_first_index = next_first_index = 0;
}

void HK_Reverse_Vertex_Index::HK_reset_network() { HK_clear_links(); }

// Only the centre types use the base's layout. For the point types this does nothing; their links
// come from HK_link_in_graphic_list.
void HK_Reverse_Vertex_Index::HK_refresh_links() {
  if (connection_type < HK_NETWORK_FIRST_POINT_MODE) HK_Vertex_Index_Helper::HK_prepare_network_layout();
}

// Finds the graphics just before and after the owner in the list and stores their points for
// drawing. Each early return leaves the stored links as they are, so old ones have to be cleared
// beforehand if they should not be drawn again.
void HK_Reverse_Vertex_Index::HK_link_in_graphic_list(KOF_Object_Array *graphics) {
  if (connection_type < HK_NETWORK_FIRST_POINT_MODE || !link_graphic || !draws_link || !graphics || !network_owner)
    return;
  const uint32_t n = graphics->length;
  // The length n stands for no known place and fails the range test below, as no element has that
  // index.
  uint32_t index = network_owner->draw_part ? network_owner->draw_part->get_KOT_list_index() : n;
  const char *repair = nullptr;
  // The range is tested first, since the second test reads the element at that index.
  if (index >= n) repair = "Reverse index out of bounds, falling back.";
  else if (HK_graphic_master_of(graphics->elements[index]) != network_owner) repair = "Reverse index not valid, falling back.";
  if (repair) {
    hk_parts::fix_algorithm(ZQ_SEL("HK_link_in_graphic_list:"), this, repair);
    // The stored place cannot be used, so the whole list is searched. If the owner is listed twice
    // the last place wins; if it is not found, the index stays n.
    index = n;
    for (uint32_t i = 0; i < n; ++i)
      if (HK_graphic_master_of(graphics->elements[i]) == network_owner) index = i;
  }
  // The owner needs a neighbour on both sides. In a list of 5 the places 1 to 3 pass, 0 and 4 do
  // not, and neither does the n of a failed search, since n + 2 > n.
  if (index < 1 || index + 2 > n) return;
  KOT_Graphic_Master *previous = HK_graphic_master_of(graphics->elements[index - 1]);
  KOT_Graphic_Master *next = HK_graphic_master_of(graphics->elements[index + 1]);
  uint32_t own_first = 0, previous_first = 0, next_first = 0;
  KOG_Float_Point_Array *own = network_points_of(network_owner, &own_first);
  KOG_Float_Point_Array *before = network_points_of(previous, &previous_first);
  KOG_Float_Point_Array *after = network_points_of(next, &next_first);
  // Nothing is stored until all three arrays are known, so the links are replaced as a whole or
  // not at all.
  if (!own || !before || !after) return;
  own_points = own, previous_points = before, next_points = after;
  own_first_index = own_first, previous_first_index = previous_first, next_first_index = next_first;
  previous_graphic = previous, next_graphic = next;
  for (KOT_Graphic_Master *g : {previous, next}) {
    // Both neighbours have a draw part here, as network_points_of gives no array without one.
    g->draw_part->set_KOT_is_networked(1);
    g->draw_part->set_KOT_does_draw(g->draw_part->get_KOT_does_draw_when_networked());
  }
  network_mark_layer(network_owner);
}

// For the point types marking is linking: only the two neighbours are marked, not the whole list.
void HK_Reverse_Vertex_Index::HK_mark_networked_graphics(KOF_Object_Array *graphics) {
  if (connection_type < HK_NETWORK_FIRST_POINT_MODE) {
    HK_Vertex_Index_Helper::HK_mark_networked_graphics(graphics);
    return;
  }
  HK_link_in_graphic_list(graphics);
}

void HK_Reverse_Vertex_Index::HK_draw_network_links_in_context(KOF_Object_Array *graphics,
                                                               HK_Drawing_Context *context) {
  if (connection_type < HK_NETWORK_FIRST_POINT_MODE) {
    HK_Vertex_Index_Helper::HK_draw_network_links_in_context(graphics, context);
    return;
  }
  // No links were found, for instance for an owner at either end of the list.
  if (!previous_graphic || !next_graphic) return;
  HK_draw_links_of_previous_next_in_context(own_points, previous_points, next_points, context);
}

void HK_Reverse_Vertex_Index::HK_draw_links_of_previous_next_in_context(KOG_Float_Point_Array *own, KOG_Float_Point_Array *previous,
                                                  KOG_Float_Point_Array *next, HK_Drawing_Context *context) {
  if (!link_graphic || !own || !previous || !next) return;
  const uint32_t own_first = own == own_points ? own_first_index : 0;
  const uint32_t previous_first = previous == previous_points ? previous_first_index : 0;
  const uint32_t next_first = next == next_points ? next_first_index : 0;
  // The counts are unsigned, so the comparison comes before the subtraction: 3 points with first
  // index 5 give 0 and not a huge number.
  auto available = [](KOG_Float_Point_Array *a, uint32_t first) { return a->count > first ? a->count - first : 0u; };
  // The shortest of the three arrays sets the number of links.
  const uint32_t count =
      std::min({available(own, own_first), available(previous, previous_first), available(next, next_first)});
  KOT_Graphic_Bounds_Part *bounds = link_graphic->bounds_part;
  const KOT_Rectangle saved = bounds ? bounds->bounds.reference : KOT_Rectangle{};
  HK_Line_Source *line = network_line_of(link_graphic);
  const uint8_t rising = line ? line->get_HK_line_rising() : 1;
  // Half the link graphic's own size gives the bands their thickness. It is taken from the saved
  // frame before the loop, because each drawing changes the frame.
  const double w = (saved.maximum.x - saved.minimum.x) / 2, h = (saved.maximum.y - saved.minimum.y) / 2;
  for (uint32_t k = 0; k < count; ++k) {
    const KOG_Float_Point &o = own->elements[k];
    const KOG_Float_Point &a = previous->elements[k];
    const KOG_Float_Point &b = next->elements[k];
    const KOT_Point O{o.x, o.y}, A{a.x, a.y}, B{b.x, b.y};
    switch (connection_type) {
      // Two links, from the previous neighbour to the own point and on to the next. A NaN
      // neighbour falls onto the own point and gives a link of no length there; an infinite one
      // gives no link.
      case HK_NETWORK_BOTH_NEIGHBOURS: {
        if (!network_finite(O)) break;
        const KOT_Point from = network_or_own(A, O), to = network_or_own(B, O);
        if (network_finite(from)) HK_draw_link_from_to_in_context(from, O, context);
        if (network_finite(to)) HK_draw_link_from_to_in_context(O, to, context);
        break;
      }
      // The own point is not consulted, so a gap in the owner's data does not break this link.
      case HK_NETWORK_ACROSS:
        if (network_finite(A) && network_finite(B)) HK_draw_link_from_to_in_context(A, B, context);
        break;
      case HK_NETWORK_VERTICAL_BAND:
      case HK_NETWORK_HORIZONTAL_BAND: {
        if (!network_finite(O)) break;
        const KOT_Point from = network_or_own(A, O), to = network_or_own(B, O);
        // Without any extent between the neighbours there is no band, as when both are NaN and
        // have become the own point.
        if (from.x == to.x && from.y == to.y) break;
        const bool vertical = connection_type == HK_NETWORK_VERTICAL_BAND;
        // The band lies across the own point and spans the neighbours along its length. With w =
        // 3, own point (50, 30) and neighbours (40, 10) and (60, 25), the vertical band is (47,
        // 10) to (53, 25), and its direction is rising, as both x and y grow.
        const KOT_Rectangle band =
            vertical ? KOT_Rectangle{{O.x - w, std::min(from.y, to.y)}, {O.x + w, std::max(from.y, to.y)}}
                     : KOT_Rectangle{{std::min(from.x, to.x), O.y - h}, {std::max(from.x, to.x), O.y + h}};
        // The band's direction compares the two neighbours.
        draw_link_box(band, (from.x < to.x) == (from.y < to.y), context);
        break;
      }
      default: break;
    }
  }
  // Puts the shared link graphic back as it was before the loop, with the pull last so the draw
  // part follows.
  if (line) line->set_HK_line_rising(rising);
  if (link_graphic->source_part) link_graphic->source_part->HK_set_frame(saved);
  if (link_graphic->draw_part) link_graphic->draw_part->HK_pull_source_data();
}

void HK_Reverse_Vertex_Index::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Vertex_Index_Helper::KOF_decode_values_from_coder(coder);
  HK_clear_links();  // links are rebuilt, not stored
}

// Mode 1 makes the key table ahead of the first helper; other modes do nothing.
extern "C" void HK_vertex_index_helper_class_setup(int32_t mode) {
  if (mode == 1) network_keys();
}

ZQ_DEFINE_CLASS(HK_Vertex_Index_Helper, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Reverse_Vertex_Index, HK_Vertex_Index_Helper, {}, {})
