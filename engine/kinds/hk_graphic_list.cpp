/*
 * Keeps an ordered array of graphics and applies membership, drawing, selection, geometry, copying
 * and archiving to its elements. List order is drawing order: a higher index is drawn later. The
 * union bounds are a cached result; one of the recompute methods has to run before
 * HK_copy_union_bounds_to or HK_widen_bounds has anything to give. Rotating, flipping and placing
 * share one geometry adapter, which is bound to one graphic after another. Resizing fills empty
 * slots with copies decoded from a single encoding of a prototype, and decoding either replaces
 * the elements, adds to them or updates named ones in place.
 */
#include "engine/kinds/hk_graphic_list.h"

#include "arrays/families/kog_float_point_array.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_vertex_index_helper_interface.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <mutex>

namespace {

// These values index the names array in graphic_list_keys, so both have to keep the same order and
// the count passed there has to match.
enum { k_list_note, k_list_graphic, k_list_append_elements };

KOF_String_List *graphic_list_keys() {
  // call_once lets several threads ask for the table at the same time; the first builds it and the
  // others wait. The table is kept for the life of the process.
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {"list_note", "graphic", "append_elements"};
    table = hk_parts::make_key_table(names, 3);
  });
  return table;
}

KOF_String *graphic_list_key(int i) { return graphic_list_keys()->elements[i]; }

const char k_graphic_list_note[] = "Any element entry is optional. Element order is an intrinsic attribute.";

// A null string equals nothing, not even another null. Two empty strings are equal without memcmp
// being called, so their character pointers are not read.
bool graphic_list_same_bytes(const KOF_String *a, const KOF_String *b) {
  return a && b && a->length == b->length && (a->length == 0 || std::memcmp(a->characters, b->characters, a->length) == 0);
}

// Strict comparisons: a NaN never replaces a value.
void graphic_list_widen(KOT_Rectangle &u, const KOT_Rectangle &r) {
  if (r.minimum.x < u.minimum.x) u.minimum.x = r.minimum.x;
  if (r.minimum.y < u.minimum.y) u.minimum.y = r.minimum.y;
  if (r.maximum.x > u.maximum.x) u.maximum.x = r.maximum.x;
  if (r.maximum.y > u.maximum.y) u.maximum.y = r.maximum.y;
}

// The reference rectangle is left out here because recompute can update it separately from these
// four.
void graphic_list_widen_outer(KOT_Bounds_Record &u, const KOT_Bounds_Record &r) {
  graphic_list_widen(u.frame, r.frame);
  graphic_list_widen(u.graphic, r.graphic);
  graphic_list_widen(u.hit, r.hit);
  graphic_list_widen(u.indicator, r.indicator);
}

// A missing graphic or a graphic without a draw part counts as not drawing, so callers can pass
// the result of a failed cast.
bool graphic_list_draws(KOT_Graphic_Master *g) { return g && g->draw_part && g->draw_part->get_KOT_does_draw(); }

// Uses just the two scale terms and the translation of t. With a11 = 200, a22 = 100, tx = 10 and
// ty = 20, the point (0.5, 1) becomes (110, 120).
KOT_Point graphic_list_place(KOG_Float_Point p, const KOT_Transform &t) {
  return KOT_Point{p.x * t.a11 + t.tx, p.y * t.a22 + t.ty};
}

// The encoding options of the prototype's document (owner graphic, its
// widget, the page layer, the document, its user facility), all asked by
// name; nil when the chain breaks.
KOT_Encoding_Options *graphic_list_document_options(KOT_Graphic_Master *prototype, ZQ_Root **document) {
  *document = nullptr;
  // The owner graphic's widget is preferred; the prototype's own widget is asked only when there
  // is no owner graphic.
  KOT_Graphic_Master *owner = prototype->get_KOT_owner_graphic();
  ZQ_Root *widget = owner ? owner->get_KOT_widget() : prototype->get_KOT_widget();
  ZQ_Root *page_layer = nullptr, *facility = nullptr, *options = nullptr;
  if (!KOT_send_for(widget, "get_KOT_page_layer", '@', &page_layer)) return nullptr;
  if (!KOT_send_for(page_layer, "get_KOT_document", '@', document)) return nullptr;
  // From here on a nil result can still come with a document, because *document was filled by the
  // step before. Both callers pass that document on together with plain options.
  if (!KOT_send_for(*document, "get_KOT_user_facility", '@', &facility)) return nullptr;
  if (!KOT_send_for(facility, "get_KOT_encoding_options", '@', &options)) return nullptr;
  // An object of another class gives nullptr here, which callers treat like a broken chain.
  return dynamic_cast<KOT_Encoding_Options *>(options);
}

// Makes copies of one prototype from one encoding of it.
struct Graphic_List_Copier {
  // May be null; make then returns nullptr each time.
  KOT_Graphic_Master *prototype;
  // Holds the fallback options for as long as the copier lives, since the coder used by later make
  // calls was obtained from them.
  ZQ_Ref<KOT_Encoding_Options> own_options;
  KOT_Dictionary_Coder *coder = nullptr;
  // Set at the first attempt, before its outcome is known. A failed setup is therefore not
  // repeated: coder stays null and later calls return nullptr at once.
  bool ready = false;

  // The first call encodes the prototype, and every call decodes one new graphic from that
  // encoding. Making ten copies thus costs one encoding and ten decodings, and later changes to
  // the prototype do not reach copies made by the same copier.
  KOT_Graphic_Master *make() {
    if (!prototype) return nullptr;
    if (!ready) {
      ready = true;
      ZQ_Root *document = nullptr;
      KOT_Encoding_Options *options = graphic_list_document_options(prototype, &document);
      if (!options) {
        // Without a document the copy coder of plain options does the work.
        own_options = ZQ_Ref<KOT_Encoding_Options>((new KOT_Encoding_Options)->KOF_init());
        options = own_options.get();
      }
      coder = options ? options->get_KOT_copy_coder() : nullptr;
      if (!coder) return nullptr;
      coder->set_KOT_document(document);
      coder->set_KOT_owner(prototype->get_KOT_owner_graphic());
      coder->KOT_encode_root_object(prototype);
      coder->KOT_rewind_for_decoding();
    }
    if (!coder) return nullptr;
    // The previous copy left the cursor behind the data it read, so each decoding has to start
    // again from the beginning.
    coder->set_KOT_read_cursor(0);
    ZQ_Root *made = ZQ_Root::KOT_decoded_instance_with(prototype->get_KOF_class(), coder);
    KOT_Graphic_Master *copy = HK_graphic_master_of(made);
    // The decoded object is released here if it is not a graphic master, because the caller gets
    // nullptr and could not release it.
    if (!copy) {
      if (made) made->KOF_release();
      return nullptr;
    }
    // The owning graph is carried over by hand from the prototype and does not depend on what the
    // decoding restored.
    copy->set_KOT_owning_graph(prototype->get_KOT_owning_graph());
    return copy;
  }
};

}  // namespace

namespace {

// Makes a single copy through the options' own copy methods, in contrast to Graphic_List_Copier,
// which reuses one encoding. The owner given here may differ from the source graphic's owner;
// control selects the method that copies by coding for a control.
KOT_Graphic_Master *graphic_list_copy_for_owner(KOT_Graphic_Master *graphic, KOT_Graphic_Master *owner,
                                                bool control) {
  if (!graphic) return nullptr;
  ZQ_Root *document = nullptr;
  KOT_Encoding_Options *options = graphic_list_document_options(graphic, &document);
  ZQ_Ref<KOT_Encoding_Options> own;
  if (!options) {
    own = ZQ_Ref<KOT_Encoding_Options>((new KOT_Encoding_Options)->KOF_init());
    options = own.get();
  }
  ZQ_Root *made = nullptr;
  if (options)
    made = control ? options->KOT_copy_control_by_coding_document_owner(graphic, document, owner)
                   : options->KOT_copy_object_document_owner(graphic, document, owner);
  // A result of the wrong class is released and reported as nullptr, so a caller sees either a
  // graphic master or nothing.
  KOT_Graphic_Master *copy = HK_graphic_master_of(made);
  if (!copy && made) made->KOF_release();
  return copy;
}

}  // namespace

KOT_Graphic_Master *HK_copy_graphic_for_owner(KOT_Graphic_Master *graphic, KOT_Graphic_Master *owner) {
  return graphic_list_copy_for_owner(graphic, owner, false);
}

KOT_Graphic_Master *HK_copy_control_for_owner(KOT_Graphic_Master *graphic, KOT_Graphic_Master *owner) {
  return graphic_list_copy_for_owner(graphic, owner, true);
}

// The array stores plain ZQ_Root pointers, so this cast is the filter through which elements
// become graphics. Null or an object of another class gives nullptr.
KOT_Graphic_Master *HK_graphic_master_of(ZQ_Root *object) { return dynamic_cast<KOT_Graphic_Master *>(object); }

// ---- Construction and access ----

HK_Graphic_List *HK_Graphic_List::KOF_init() { return init_HK_with_capacity_frame_adapter(0, 0); }

// Can run on a list that is already set up: an existing array or adapter is kept, and capacity
// matters only when the array is created. The cached union bounds are cleared on each run. Only
// the value 1 for with_adapter creates the adapter now; otherwise adapter() creates it when first
// needed.
HK_Graphic_List *HK_Graphic_List::init_HK_with_capacity_frame_adapter(uint32_t capacity, uint8_t with_adapter) {
  graphic_list_keys();
  if (!ZQ_Root::KOF_init()) return nullptr;
  if (!graphics) {
    graphics = (new KOF_Object_Array)->KOF_init_with_capacity(capacity);
    // References are handled by hand in this class: HK_release_all_graphics and resize call
    // KOF_release themselves.
    graphics->set_KOF_ownership_mode(0);
  }
  union_bounds = KOT_Bounds_Record{};
  union_bounds_valid = 0;
  if (with_adapter == 1 && !frame_adapter) {
    frame_adapter = (new HK_Frame_Geometry_Adapter)->KOF_init();
    frame_adapter->set_HK_adapter_pulls_draw_data(1);
  }
  return this;
}

ZQ_Root *HK_Graphic_List::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  if (!init_HK_with_capacity_frame_adapter(64, 0)) return nullptr;
  return KOF_decode_with_coder(coder);
}

HK_Graphic_List::~HK_Graphic_List() {
  // An owning list that goes (a layer's list replaced while an archive is
  // decoded into the layer) releases what it still holds; its layer empties
  // it first in the ordinary course.
  if (owns_graphics) HK_release_all_graphics();
  ZQ_RELEASE(graphics);
  ZQ_RELEASE(frame_adapter);
}

// Gives 0 while there is no array, so the loops below that run up to this count do nothing on a
// list without one.
uint32_t HK_Graphic_List::get_HK_graphic_count() const { return graphics ? graphics->length : 0; }

// nullptr has three causes: the index is out of range, the slot is empty, or the element is not a
// graphic master.
KOT_Graphic_Master *HK_Graphic_List::HK_graphic_at_index(uint32_t index) const {
  return index < get_HK_graphic_count() ? HK_graphic_master_of(graphics->elements[index]) : nullptr;
}

KOT_Graphic_Master *HK_Graphic_List::get_HK_last_graphic() const {
  const uint32_t n = get_HK_graphic_count();
  return n ? HK_graphic_master_of(graphics->elements[n - 1]) : nullptr;
}

// Compares pointers, not contents, and gives the first match. Passing null finds the first empty
// slot, which resize can leave when a copy fails.
uint32_t HK_Graphic_List::HK_index_of_graphic(ZQ_Root *graphic) const {
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i)
    if (graphics->elements[i] == graphic) return i;
  return KOF_NOT_FOUND;
}

uint8_t HK_Graphic_List::HK_contains_graphic(ZQ_Root *graphic) const {
  return HK_index_of_graphic(graphic) != KOF_NOT_FOUND;
}

// Compares every element with the other list until one matches, so the cost grows with the product
// of both lengths.
uint8_t HK_Graphic_List::HK_shares_graphic_with(HK_Graphic_List *other) const {
  if (!other) return 0;
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i)
    if (other->HK_contains_graphic(graphics->elements[i])) return 1;
  return 0;
}

// ---- Membership and order ----

void HK_Graphic_List::HK_add_graphic(ZQ_Root *graphic) { KOF_object_array_append(graphics, graphic); }

uint8_t HK_Graphic_List::HK_add_graphic_once(ZQ_Root *graphic) {
  if (HK_contains_graphic(graphic)) return 0;
  HK_add_graphic(graphic);
  return 1;
}

void HK_Graphic_List::HK_insert_graphic_at_start(ZQ_Root *graphic) { HK_insert_graphic_at_index(graphic, 0); }

// Appends first and then moves the new last element into place. With three elements and index 1,
// the graphic lands at 3 and is moved from 3 to 1. An index equal to the count is a plain append;
// a larger one is ignored.
void HK_Graphic_List::HK_insert_graphic_at_index(ZQ_Root *graphic, uint32_t index) {
  const uint32_t n = get_HK_graphic_count();
  if (index > n) return;
  HK_add_graphic(graphic);
  if (index < n) graphics->KOF_move_element_from_to(n, index);
}

// Only the pointer in the slot changes. Nothing is retained or released, so with an owning list
// the references to the old and new graphic are the caller's to settle.
void HK_Graphic_List::HK_set_graphic_at_index_to(uint32_t index, ZQ_Root *graphic) {
  if (index < get_HK_graphic_count()) graphics->elements[index] = graphic;
}

// Replaces the first occurrence and keeps its position. As with setting by index, no reference
// counts change.
void HK_Graphic_List::HK_replace_graphic_with(ZQ_Root *old_graphic, ZQ_Root *new_graphic) {
  const uint32_t i = HK_index_of_graphic(old_graphic);
  if (i != KOF_NOT_FOUND) graphics->elements[i] = new_graphic;
}

void HK_Graphic_List::HK_remove_graphic_at_index(uint32_t index) {
  if (index < get_HK_graphic_count()) graphics->KOF_remove_element_at_index(index);
}

uint8_t HK_Graphic_List::HK_remove_graphic(ZQ_Root *graphic) {
  const uint32_t i = HK_index_of_graphic(graphic);
  if (i == KOF_NOT_FOUND) return 0;
  graphics->KOF_remove_element_at_index(i);
  return 1;
}

void HK_Graphic_List::HK_remove_last_graphic() {
  if (get_HK_graphic_count()) graphics->KOF_remove_last_element();
}

// Forgets the elements without releasing them; HK_release_all_graphics is the variant that gives
// up the references.
void HK_Graphic_List::HK_remove_all_graphics() {
  if (graphics) graphics->length = 0;
}

// Does not look at owns_graphics; the destructor checks it before calling. Call it only where the
// list holds one reference for each element.
void HK_Graphic_List::HK_release_all_graphics() {
  if (!graphics) return;
  // Emptied first, so that a graphic's teardown sees no stale slots.
  const uint32_t n = graphics->length;
  // The loop below runs over this copy, so a teardown that changes the list cannot disturb it.
  std::vector<ZQ_Root *> held(graphics->elements, graphics->elements + n);
  graphics->length = 0;
  for (ZQ_Root *g : held)
    if (g) g->KOF_release();
}

// Inserting element i at index i keeps the other list's order. Putting [A, B] before [C] gives [A,
// C] and then [A, B, C]. The list itself is refused as source because each insertion would shift
// the elements still to be read.
void HK_Graphic_List::HK_prepend_graphics_of_list(HK_Graphic_List *other) {
  if (!other || other == this) return;
  const uint32_t n = other->get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i) HK_insert_graphic_at_index(other->graphics->elements[i], i);
}

// The count is taken before anything is appended, so a list can be appended to itself: [A, B]
// becomes [A, B, A, B] and the loop ends. The elements pointer is read anew each time, since
// appending may move the storage.
void HK_Graphic_List::HK_append_graphics_of_list(HK_Graphic_List *other) {
  if (!other) return;
  const uint32_t n = other->get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i) HK_add_graphic(other->graphics->elements[i]);
}

// Forward means one place towards the end, hence drawn later. The result is the index before the
// move, also when the graphic was already last, or KOF_NOT_FOUND if it is not in the list.
uint32_t HK_Graphic_List::HK_move_graphic_forward(ZQ_Root *graphic) {
  const uint32_t i = HK_index_of_graphic(graphic);
  if (i != KOF_NOT_FOUND && i + 1 < get_HK_graphic_count()) graphics->KOF_swap_elements_at_and(i, i + 1);
  return i;
}

uint32_t HK_Graphic_List::HK_move_graphic_backward(ZQ_Root *graphic) {
  const uint32_t i = HK_index_of_graphic(graphic);
  if (i != KOF_NOT_FOUND && i > 0) graphics->KOF_swap_elements_at_and(i, i - 1);
  return i;
}

// The back is index 0, which is drawn first. Moving C in [A, B, C] gives [C, A, B] and returns its
// old index 2.
uint32_t HK_Graphic_List::HK_move_graphic_to_back(ZQ_Root *graphic) {
  const uint32_t i = HK_index_of_graphic(graphic);
  if (i != KOF_NOT_FOUND && i > 0) graphics->KOF_move_element_from_to(i, 0);
  return i;
}

// The front is the last index, which is drawn last and so lies over the others. The old index is
// returned, as in the other move methods.
uint32_t HK_Graphic_List::HK_move_graphic_to_front(ZQ_Root *graphic) {
  const uint32_t i = HK_index_of_graphic(graphic);
  const uint32_t n = get_HK_graphic_count();
  if (i != KOF_NOT_FOUND && i + 1 < n) graphics->KOF_move_element_from_to(i, n - 1);
  return i;
}

// ---- Union bounds ----

void HK_Graphic_List::recompute(bool reference, bool outer) {
  // Cleared first, so that a list in which nothing draws ends without valid bounds instead of
  // keeping those of an earlier run.
  union_bounds_valid = 0;
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = HK_graphic_master_of(graphics->elements[i]);
    // Hidden graphics and those without a bounds part do not contribute to the union.
    if (!graphic_list_draws(g) || !g->bounds_part) continue;
    const KOT_Bounds_Record &b = g->bounds_part->bounds;
    // The first contributing graphic sets the rectangles instead of widening them. Spans of 10 to
    // 20 and 30 to 40 give 10 to 40; widening from a zero record would pull the union to 0 to 40.
    // Rectangles that were not asked for keep their earlier values.
    if (!union_bounds_valid) {
      if (reference) union_bounds.reference = b.reference;
      if (outer) {
        union_bounds.frame = b.frame;
        union_bounds.graphic = b.graphic;
        union_bounds.hit = b.hit;
        union_bounds.indicator = b.indicator;
      }
      union_bounds_valid = 1;
      continue;
    }
    if (reference) graphic_list_widen(union_bounds.reference, b.reference);
    if (outer) graphic_list_widen_outer(union_bounds, b);
  }
}

void HK_Graphic_List::HK_recompute_bounds() { recompute(true, true); }
void HK_Graphic_List::HK_recompute_reference_bounds() { recompute(true, false); }
void HK_Graphic_List::HK_recompute_outer_bounds() { recompute(false, true); }

// Leaves the record untouched when there are no valid bounds, so the caller has to fill it
// beforehand. The reference rectangle is not copied.
void HK_Graphic_List::HK_copy_union_bounds_to(KOT_Bounds_Record *bounds) {
  if (!bounds || !union_bounds_valid) return;
  bounds->frame = union_bounds.frame;
  bounds->graphic = union_bounds.graphic;
  bounds->hit = union_bounds.hit;
  bounds->indicator = union_bounds.indicator;
}

// Only enlarges the record, which must therefore already hold real bounds; a zeroed one would draw
// the origin into the result.
void HK_Graphic_List::HK_widen_bounds(KOT_Bounds_Record *bounds) {
  if (bounds && union_bounds_valid) graphic_list_widen_outer(*bounds, union_bounds);
}

// ---- Forwarding ----

uint8_t HK_Graphic_List::HK_make_graphics_perform(ZQ_Selector selector) {
  // Becomes 1 as soon as one graphic answers the selector; graphics that do not are passed over.
  // The count is read once, so the selector must not shorten this list while the loop runs.
  uint8_t any = 0;
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i) {
    ZQ_Root *g = graphics->elements[i];
    if (!g || !g->KOF_responds_to_selector(selector)) continue;
    g->KOF_perform_selector(selector);
    any = 1;
  }
  return any;
}

uint8_t HK_Graphic_List::HK_make_graphics_perform_with_object(ZQ_Selector selector, ZQ_Root *object) {
  uint8_t any = 0;
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i) {
    ZQ_Root *g = graphics->elements[i];
    if (!g || !g->KOF_responds_to_selector(selector)) continue;
    g->KOF_perform_selector_with_object(selector, object);
    any = 1;
  }
  return any;
}

// Unlike HK_make_graphics_perform, this sends the selector without asking whether the part
// responds, so pass only selectors that the edit parts of all graphics in the list answer.
void HK_Graphic_List::HK_make_edit_parts_perform(ZQ_Selector selector) {
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = HK_graphic_at_index(i))
      if (g->edit_part) g->edit_part->KOF_perform_selector(selector);
}

void HK_Graphic_List::HK_make_edit_parts_perform_with_object(ZQ_Selector selector, ZQ_Root *object) {
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = HK_graphic_at_index(i))
      if (g->edit_part) g->edit_part->KOF_perform_selector_with_object(selector, object);
}

// The flag is a byte and not an object, so it cannot go through KOF_perform_selector_with_object.
// The method entry is looked up and invoked with a pointer to the value instead.
void HK_Graphic_List::HK_make_edit_parts_perform_with_flag(ZQ_Selector selector, uint8_t flag) {
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = HK_graphic_at_index(i);
    ZQ_Root *edit = g ? g->edit_part : nullptr;
    if (!edit) continue;
    // Each edit part through the method its own class answers with.
    const ZQ_Method_Entry *entry = edit->get_KOF_class()->KOF_instance_method_for_selector(selector);
    // A method that is missing, or that does not take exactly one argument of type 'C', is skipped
    // silently, because invoking it with this argument array would not match its signature.
    if (!entry || entry->argument_count() != 1 || entry->argument_type(0) != 'C') continue;
    void *args[] = {&flag};
    if (entry->result_type() == 'v') {
      entry->invoke(edit, args, nullptr);
    } else {
      // A method that returns something needs room to write its result; this aligned buffer takes
      // it and is then dropped.
      alignas(16) unsigned char ignored[64];
      entry->invoke(edit, args, ignored);
    }
  }
}

void HK_Graphic_List::HK_set_all_selected(uint8_t flag) {
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = HK_graphic_at_index(i))
      if (g->edit_part) g->edit_part->set_KOT_is_selected(flag);
}

void HK_Graphic_List::HK_set_all_does_draw(uint8_t flag) {
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = HK_graphic_at_index(i))
      if (g->draw_part) g->draw_part->set_KOT_does_draw(flag);
}

void HK_Graphic_List::HK_move_all_to_owner(KOT_Graphic_Master *owner) {
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = HK_graphic_at_index(i)) g->KOT_move_to_owner_graphic(owner);
}

void HK_Graphic_List::HK_update_all_geometry() {
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = HK_graphic_at_index(i))
      if (g->source_part) g->source_part->HK_update_geometry();
}

void HK_Graphic_List::HK_pull_all_source_data() {
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = HK_graphic_at_index(i))
      if (g->draw_part) g->draw_part->HK_pull_source_data();
}

void HK_Graphic_List::HK_apply_transform_to_all(KOT_Transform transform) {
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = HK_graphic_at_index(i))
      if (g->source_part) g->source_part->KOT_compute_linear_mapping(transform);
}

void HK_Graphic_List::HK_reverse_all_path_directions() {
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = HK_graphic_at_index(i))
      if (g->source_part) g->source_part->KOT_reverse_path_direction();
}

// Asks the name part of each graphic in list order, and the first graphic master found wins. The
// part may name a different graphic than the one it belongs to, and an answer of another class
// does not end the search.
KOT_Graphic_Master *HK_Graphic_List::HK_find_graphic_named(KOF_Widestring *name) {
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = HK_graphic_at_index(i);
    if (!g || !g->name_part) continue;
    if (KOT_Graphic_Master *found = HK_graphic_master_of(g->name_part->HK_graphic_named(name))) return found;
  }
  return nullptr;
}

// One edit part whose class sets the flag is enough for 1. The question goes to the class, not to
// the instance.
uint8_t HK_Graphic_List::HK_has_flagged_edit_class() {
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = HK_graphic_at_index(i);
    if (!g || !g->edit_part) continue;
    ZQ_Class *cls = g->edit_part->get_KOF_class();
    // Class operations are not virtual: an edit class may answer under
    // either of the flag's two names.
    for (ZQ_Selector name : {ZQ_SEL("get_KOT_edit_class_flag"), ZQ_SEL("KOT_class_marks_graphic_list")}) {
      uint8_t flag = 0;
      const ZQ_Method_Entry *entry = cls->KOF_class_method_for_selector(name);
      // The signature is checked before the call because the result is written into the single
      // byte of flag. A class that answers 0 under the first name is still asked under the second.
      if (entry && entry->result_type() == 'C' && entry->argument_count() == 0 &&
          cls->KOF_perform_selector_with_arguments(name, "C", nullptr, &flag) && flag)
        return 1;
    }
  }
  return 0;
}

namespace {

// Whether the context writes each graphic as a group of its own (the page
// writers), asked by name.
bool graphic_list_groups(HK_Drawing_Context *context) {
  // A context that does not answer the selector, or answers with something other than 1, draws
  // without groups.
  uint8_t flag = 0;
  return KOT_send_for(context, "get_KOT_does_group_graphics", 'C', &flag) && flag == 1;
}

void graphic_list_begin(HK_Drawing_Context *context, ZQ_Root *graphic) {
  // The argument array holds the address of each argument, so for an object it holds the address
  // of the pointer and not the pointer itself.
  void *args[] = {&graphic};
  if (context->KOF_responds_to_selector(ZQ_SEL("KOT_begin_graphic:")))
    context->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_begin_graphic:"), "v@", args, nullptr);
}

void graphic_list_end(HK_Drawing_Context *context) {
  if (context->KOF_responds_to_selector(ZQ_SEL("KOT_end_graphic"))) context->KOF_perform_selector(ZQ_SEL("KOT_end_graphic"));
}

}  // namespace

void HK_Graphic_List::HK_draw_graphics(HK_Drawing_Context *context) {
  if (!context) return;
  // Asked once before the loop, so that every begin has its matching end.
  const bool grouped = graphic_list_groups(context);
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = HK_graphic_at_index(i);
    // Tested before the group is opened, so a graphic without a draw part leaves no empty group.
    // KOT_does_draw is not tested at this point.
    if (!g || !g->draw_part) continue;
    if (grouped) graphic_list_begin(context, g);
    g->draw_part->HK_draw_in_context(context);
    if (grouped) graphic_list_end(context);
  }
}

void HK_Graphic_List::HK_draw_graphics_with_vertex_passes(HK_Drawing_Context *context) {
  if (!context) return;
  const bool grouped = graphic_list_groups(context);
  const uint32_t n = get_HK_graphic_count();
  // Each pass runs over the whole list before the next starts. For [A, B] the order is before A,
  // before B, draw A, draw B, after A, after B, so the preparation of every graphic is done before
  // the first one is drawn. In a grouping context a graphic can open one group in each pass.
  for (int pass = 0; pass < 3; ++pass) {
    for (uint32_t i = 0; i < n; ++i) {
      KOT_Graphic_Master *g = HK_graphic_at_index(i);
      if (!g || !g->draw_part) continue;
      auto *draw = dynamic_cast<HK_Graphic_Draw *>(g->draw_part);
      // Only HK_Graphic_Draw has the methods called before and after the list, so other draw parts
      // take part in the middle pass alone. This test also guarantees that draw is not null in
      // passes 0 and 2.
      if (pass != 1 && !draw) continue;
      if (grouped) graphic_list_begin(context, g);
      if (pass == 0) draw->HK_before_list_draw_context(graphics, context);
      else if (pass == 1) g->draw_part->HK_draw_in_context(context);
      else draw->HK_after_list_draw_context(graphics, context);
      if (grouped) graphic_list_end(context);
    }
  }
}

void HK_Graphic_List::HK_reset_all_draw_states() {
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = HK_graphic_at_index(i))
      if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(g->draw_part)) draw->HK_reset_draw_state();
}

void HK_Graphic_List::HK_index_all_vertices() {
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = HK_graphic_at_index(i);
    auto *draw = g ? dynamic_cast<HK_Graphic_Draw *>(g->draw_part) : nullptr;
    // Any missing link, be it the graphic, a suitable draw part or the helper, ends in null and
    // the graphic is skipped. The helper receives the whole array, not just its own graphic.
    auto *helper = draw ? dynamic_cast<HK_Vertex_Index_Helper_Interface *>(draw->get_HK_vertex_index_helper()) : nullptr;
    if (helper) helper->HK_mark_networked_in(graphics);
  }
}

// ---- Geometry through the adapter ----

HK_Frame_Geometry_Adapter *HK_Graphic_List::adapter() {
  // Creates the adapter on first use and keeps it for later calls. The setup matches the one in
  // init_HK_with_capacity_frame_adapter, and the two have to stay alike.
  if (!frame_adapter) {
    frame_adapter = (new HK_Frame_Geometry_Adapter)->KOF_init();
    frame_adapter->set_HK_adapter_pulls_draw_data(1);
  }
  return frame_adapter;
}

// All graphics turn about the same point, so their positions relative to each other turn too. The
// adapter is shared, hence it has to be bound to a graphic before each operation.
void HK_Graphic_List::HK_rotate_all_about_by(KOT_Point point, float angle) {
  HK_Frame_Geometry_Adapter *a = adapter();
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i) {
    a->HK_bind_to_graphic(HK_graphic_at_index(i));
    a->HK_adapter_rotate_about_by(point, static_cast<double>(angle));
  }
}

// Each graphic turns about its own center, unlike HK_rotate_all_about_by.
void HK_Graphic_List::HK_rotate_all_about_centers(float angle) {
  HK_Frame_Geometry_Adapter *a = adapter();
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i) {
    a->HK_bind_to_graphic(HK_graphic_at_index(i));
    a->HK_adapter_rotate_about_center(static_cast<double>(angle));
  }
}

void HK_Graphic_List::HK_flip_all(uint32_t kind) {
  HK_Frame_Geometry_Adapter *a = adapter();
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i) {
    a->HK_bind_to_graphic(HK_graphic_at_index(i));
    a->HK_adapter_flip(kind);
  }
}

namespace {

using Graphic_List_Placement = void (HK_Frame_Geometry_Adapter::*)(KOT_Point);

void graphic_list_place_edges(HK_Graphic_List *list, HK_Frame_Geometry_Adapter *a, KOG_Float_Point_Array *pairs,
                              const KOT_Transform &t, Graphic_List_Placement placement) {
  if (!pairs) return;
  // The array holds two points for each graphic, and the shorter side sets the limit: five
  // graphics and seven points give min(5, 3) = 3, so the last two graphics stay where they are.
  // The first point of each pair, at 2 * i, is the one used here.
  const uint32_t n = std::min(list->get_HK_graphic_count(), pairs->count / 2);
  for (uint32_t i = 0; i < n; ++i) {
    a->HK_bind_to_graphic(list->HK_graphic_at_index(i));
    (a->*placement)(graphic_list_place(pairs->elements[2 * i], t));
  }
}

}  // namespace

void HK_Graphic_List::HK_place_top_centers_at_transform(KOG_Float_Point_Array *pairs, KOT_Transform t) {
  graphic_list_place_edges(this, adapter(), pairs, t, &HK_Frame_Geometry_Adapter::HK_adapter_move_top_center_to);
}
void HK_Graphic_List::HK_place_right_centers_at_transform(KOG_Float_Point_Array *pairs, KOT_Transform t) {
  graphic_list_place_edges(this, adapter(), pairs, t, &HK_Frame_Geometry_Adapter::HK_adapter_move_right_center_to);
}
void HK_Graphic_List::HK_place_bottom_centers_at_transform(KOG_Float_Point_Array *pairs, KOT_Transform t) {
  graphic_list_place_edges(this, adapter(), pairs, t, &HK_Frame_Geometry_Adapter::HK_adapter_move_bottom_center_to);
}
void HK_Graphic_List::HK_place_left_centers_at_transform(KOG_Float_Point_Array *pairs, KOT_Transform t) {
  graphic_list_place_edges(this, adapter(), pairs, t, &HK_Frame_Geometry_Adapter::HK_adapter_move_left_center_to);
}

// Places graphics around the center (0.5, 0.5) of a unit square, choosing the edge or corner that
// faces the center. The index only moves forward through four sectors, so the pairs have to run
// from the right over the top, left and bottom. Graphics from the first pair that fits no
// remaining sector onwards are not moved.
void HK_Graphic_List::HK_place_around_center_transform(KOG_Float_Point_Array *pairs, KOT_Transform t) {
  if (!pairs) return;
  HK_Frame_Geometry_Adapter *a = adapter();
  const uint32_t n = std::min(get_HK_graphic_count(), pairs->count / 2);
  uint32_t i = 0;
  // Both lambdas read i by reference, so they see the next pair after place has advanced it. They
  // must not be called once i reaches n, which is why each condition tests i < n first.
  auto p_of = [&] { return pairs->elements[2 * i]; };
  auto q_of = [&] { return pairs->elements[2 * i + 1]; };
  // True when both points of the pair have the same y within 0.0001, so the line from one to the
  // other is horizontal; upright is the same test for x.
  auto level = [&] {
    const double dy = static_cast<float>(p_of().y - q_of().y);
    return -0.0001 < dy && dy < 0.0001;
  };
  auto upright = [&] {
    const double dx = static_cast<float>(p_of().x - q_of().x);
    return -0.0001 < dx && dx < 0.0001;
  };
  auto place = [&](Graphic_List_Placement placement) {
    a->HK_bind_to_graphic(HK_graphic_at_index(i));
    (a->*placement)(graphic_list_place(q_of(), t));
    ++i;
  };
  const float half = 0.5f;
  // Upper right.
  if (i < n && q_of().x > half && q_of().y > 0.4999) {
    // With second points (1, 0.5), (0.5, 1), (0, 0.5), (0.5, 0), and first points on the same axes
    // nearer the center, the four graphics get left center, bottom center, right center and top
    // center, one in each sector.
    if (level()) place(&HK_Frame_Geometry_Adapter::HK_adapter_move_left_center_to);
    // Stops at an upright pair and leaves it to the next sector, which gives it the bottom center
    // instead of a corner. The level and upright tests in the loops below hand over in the same
    // way.
    while (i < n && !upright() && q_of().x >= half && q_of().y >= half)
      place(&HK_Frame_Geometry_Adapter::HK_adapter_move_bottom_left_to);
  }
  // Upper left.
  if (i < n && q_of().x < 0.5001 && q_of().y > half) {
    if (upright()) place(&HK_Frame_Geometry_Adapter::HK_adapter_move_bottom_center_to);
    while (i < n && !level() && q_of().y >= half && q_of().x <= half)
      place(&HK_Frame_Geometry_Adapter::HK_adapter_move_bottom_right_to);
  }
  // Lower left.
  if (i < n && q_of().x < half && q_of().y < 0.5001) {
    if (level()) place(&HK_Frame_Geometry_Adapter::HK_adapter_move_right_center_to);
    while (i < n && !upright() && q_of().x <= half && q_of().y <= half)
      place(&HK_Frame_Geometry_Adapter::HK_adapter_move_top_right_to);
  }
  // Lower right.
  if (i < n && q_of().x > 0.4999 && q_of().y < half) {
    if (upright()) place(&HK_Frame_Geometry_Adapter::HK_adapter_move_top_center_to);
    while (i < n && q_of().x >= half && q_of().y <= half) place(&HK_Frame_Geometry_Adapter::HK_adapter_move_top_left_to);
  }
}

// ---- Prototype copies ----

uint8_t HK_Graphic_List::resize(uint32_t count, KOT_Graphic_Master *prototype, HK_Graphic_List *mirror) {
  // Works in two steps: first the length is adjusted, then every empty slot below count is filled.
  // Slots left empty by an earlier failed copy are therefore tried again, even when the count does
  // not change.
  const uint32_t old_count = get_HK_graphic_count();
  bool dropped = false;
  if (count < old_count) {
    for (uint32_t i = count; i < old_count; ++i) {
      ZQ_Root *g = graphics->elements[i];
      if (!g) continue;
      dropped = true;
      if (mirror) mirror->HK_remove_graphic(g);
    }
    // Taken before the length is cut and released only afterwards, so a graphic's teardown finds
    // neither itself nor the other dropped ones in this list.
    std::vector<ZQ_Root *> gone(graphics->elements + count, graphics->elements + old_count);
    graphics->length = count;
    // An owning list gives up its references to what it no longer holds.
    if (owns_graphics)
      for (ZQ_Root *g : gone)
        if (g) g->KOF_release();
  } else if (count > old_count) {
    graphics->KOF_increase_length_by(count - old_count);
    // The loop below takes null to mean that a copy is wanted, so new slots have to be cleared.
    for (uint32_t i = old_count; i < count; ++i) graphics->elements[i] = nullptr;
  }
  // Nothing is encoded until the first make call, so a resize that finds no empty slot does no
  // coding work.
  Graphic_List_Copier copier{prototype, {}};
  bool made_any = false;
  KOT_Graphic_Master *last = nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    if (graphics->elements[i]) continue;
    last = copier.make();
    made_any = true;
    graphics->elements[i] = last;
    if (last && mirror) mirror->HK_add_graphic(last);
  }
  // If copies were made, the answer depends on the last one alone. Otherwise 1 means that graphics
  // were dropped and a mirror was given: shrinking from 5 to 3 full slots returns 1 with a mirror
  // and 0 without.
  if (made_any) return last != nullptr;
  return mirror && dropped ? 1 : 0;
}

uint8_t HK_Graphic_List::HK_resize_to_with_prototype(uint32_t count, KOT_Graphic_Master *prototype) {
  return resize(count, prototype, nullptr);
}

uint8_t HK_Graphic_List::HK_resize_to_with_prototype_mirrored_in(uint32_t count, KOT_Graphic_Master *prototype,
                                                               HK_Graphic_List *mirror) {
  return resize(count, prototype, mirror);
}

// ---- Archive ----

KOF_String_List *HK_Graphic_List::get_KOF_key_table() { return graphic_list_keys(); }

void HK_Graphic_List::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  c->KOF_prepare_nested_coder_for(nullptr);
  // The note is text for a reader of this encoding type; decoding does not look for its key. The
  // length leaves out the terminating zero.
  if (c->get_KOT_encoding_type() == 0)
    c->KOF_encode_c_string_for_key(KOF_C_String{k_graphic_list_note, sizeof k_graphic_list_note - 1},
                                   graphic_list_key(k_list_note));
  KOF_String_List *names = c->get_KOT_object_names();
  KOF_Object_Array *named = c->get_KOT_named_objects();
  // The two lists are parallel: entry k of names belongs to entry k of named. Both have to be
  // present and filled to be used.
  const bool has_names = names && named && names->length && named->length;
  const uint32_t n = get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = HK_graphic_at_index(i);
    // Empty slots and graphics that are not archivable are left out, so the archive can hold fewer
    // elements than the list.
    if (!g || !g->get_KOT_is_archivable()) continue;
    // Elements without a name all share this one key, so their order is carried only by the order
    // in which they are written.
    KOF_String *key = graphic_list_key(k_list_graphic);
    if (has_names) {
      // Bounded by both lengths in case the lists differ in size. Objects are matched by pointer,
      // and the first match supplies the key.
      for (uint32_t k = 0; k < names->length && k < named->length; ++k)
        if (named->elements[k] == g) {
          key = names->elements[k];
          break;
        }
    }
    c->KOF_encode_object_for_key(g, key);
  }
}

namespace {

// A new graphic master from an element value: only classes of the
// decodable list that are graphic masters are made.
ZQ_Root *graphic_list_decode_element(KOT_Dictionary_Coder *nested, KOF_String *value) {
  nested->KOT_read_archive(value);
  // An archive without keys describes no element, and the caller then adds nothing.
  if (nested->get_KOT_key_count() == 0) return nullptr;
  ZQ_Class *cls = nested->KOT_decoded_class();
  if (!cls || KOT_decodable_index_of_class(cls) == KOF_NOT_FOUND ||
      !cls->KOF_is_subclass_of_class(KOT_Graphic_Master::KOF_class_record()))
    return nullptr;
  return ZQ_Root::KOT_decoded_instance_with(cls, nested);
}

}  // namespace

void HK_Graphic_List::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  // Elements are read one level deeper: an archive nested as deep as a
  // coder reads leaves them out.
  if (c->level + 1 >= KOT_MAXIMUM_NESTING_LEVEL) {
    if (!c->get_KOT_does_keep_silent())
      hk_parts::fix_algorithm(ZQ_SEL("KOF_decode_values_from_coder:"), this,
                              "Archive nests too deep, elements not read.");
    return;
  }
  uint32_t status = 0;
  // Without the key the flag is 0, which means that the elements are replaced.
  const uint8_t append = c->KOF_decode_bool_for_key_status(0, graphic_list_key(k_list_append_elements), &status);
  KOT_Dictionary_Coder *nested = c->KOF_prepare_nested_coder_for(c->get_KOT_owner());
  // The nested coder works with the outer coder's context while the elements are read, and its own
  // is put back after the loop. A new early return in between would have to restore it as well.
  ZQ_Root *saved_context = nested->get_KOT_context();
  nested->set_KOT_context(c->get_KOT_context());
  KOF_String_List *keys = c->get_KOT_keys();
  KOF_String_List *values = c->get_KOT_values();
  KOF_String_List *names = c->get_KOT_object_names();
  KOF_Object_Array *named = c->get_KOT_named_objects();
  // Number of usable name and object pairs; 0 when either list is missing, so the lookup below
  // cannot run past the shorter one.
  const uint32_t table = names && named ? std::min(names->length, named->length) : 0;
  const uint32_t count = keys ? keys->length : 0;
  KOF_String *element_key = graphic_list_key(k_list_graphic);
  // The present elements go only when the archive stands for the whole list. With a table of named
  // objects it is an update of them, and with append_elements it is an addition.
  if (table == 0 && !append) HK_release_all_graphics();
  // The number of keys is an upper limit, as some keys may not stand for elements.
  graphics->KOF_ensure_capacity_for_more(count);
  for (uint32_t j = 0; j < count; ++j) {
    KOF_String *key = keys->elements[j];
    KOF_String *value = values->elements[j];
    if (graphic_list_same_bytes(key, element_key)) {
      if (ZQ_Root *made = graphic_list_decode_element(nested, value)) HK_add_graphic(made);
      continue;
    }
    if (table == 0) continue;
    for (uint32_t k = 0; k < table; ++k) {
      if (!graphic_list_same_bytes(key, names->elements[k])) continue;
      ZQ_Root *object = named->elements[k];
      // Looked up before decoding, because the decoding may return a different object and the old
      // one's place has to be known.
      const uint32_t position = HK_index_of_graphic(object);
      // Balances the release below: when the decoding returns the same object, the extra reference
      // is given back and its count ends as it began.
      if (object) object->KOF_retain();
      ZQ_Root *result = nested->KOT_decode_root_object_from_string(object, value);
      // A result that is not a graphic master is released and then handled like a failed decoding.
      if (result && !HK_graphic_master_of(result)) {
        result->KOF_release();
        result = nullptr;
      }
      // The table is updated even with null, so whoever supplied it sees the new object or the
      // failure.
      named->elements[k] = result;
      if (result) {
        // A replaced graphic keeps its position and so its place in the drawing order; one that
        // was not yet in the list goes to the end.
        if (position != KOF_NOT_FOUND) graphics->elements[position] = result;
        else HK_add_graphic(result);
        // The list holds the reference the decode handed back; an object
        // decoded in place keeps the one it had.
        if (result == object) result->KOF_release();
        else if (owns_graphics && object && position != KOF_NOT_FOUND) object->KOF_release();
      } else if (position != KOF_NOT_FOUND) {
        // A named graphic whose value could not be decoded leaves the list, and the elements after
        // it move up.
        graphics->KOF_remove_element_at_index(position);
      }
      // The first matching name takes the value, so one key updates at most one object.
      break;
    }
  }
  nested->set_KOT_context(saved_context);
}

extern "C" void HK_graphic_list_class_setup(int32_t mode) {
  // Builds the key table during class setup; other modes do nothing. Calling it again is harmless,
  // since the table is built only once.
  if (mode == 1) graphic_list_keys();
}

ZQ_DEFINE_CLASS(HK_Graphic_List, ZQ_Root, {}, {})
