/*
 * Ties a magnification object to the multiple-coordinate graph that owns it, whether made fresh or
 * read from a coder. KOF_init and decoding both go through init_HK_with_owner, which prepares the
 * key table and sets the kind. Decoding first finds the owner through the coder, so the owner is
 * in place before any value is read.
 */
#include "engine/graphs/hk_multiple_coordinate_graph_magnifier.h"

#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/core/kof_console.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_edit_object.h"

#include <mutex>

namespace {

// Built on first use by init, the getter or class setup, and only once even across threads.
KOF_String_List *mcg_magnifier_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] { keys = hk_parts::make_placeholder_table(); });
  return keys;
}

}  // namespace

HK_Multiple_Coordinate_Graph_Magnifier *HK_Multiple_Coordinate_Graph_Magnifier::KOF_init() {
  // Without an owner, get_HK_graph gives nil until one is set.
  return init_HK_with_owner(nullptr);
}

HK_Multiple_Coordinate_Graph_Magnifier *HK_Multiple_Coordinate_Graph_Magnifier::init_HK_with_owner(ZQ_Root *owner_object) {
  mcg_magnifier_keys();
  if (!HK_Magnification::init_HK_with_owner(owner_object)) return nullptr;
  // Set after the base init, so a value the base gives this field can't replace it.
  magnification_kind = 2;
  return this;
}

ZQ_Root *HK_Multiple_Coordinate_Graph_Magnifier::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // A coder that yields no dictionary coder leaves the owner nil, and decoding still goes on.
  ZQ_Root *graph = c ? c->get_KOT_owner() : nullptr;
  // The coder's owner may be an edit object rather than the graph; its master is then taken as the
  // owner.
  if (auto *part = dynamic_cast<KOT_Edit_Object *>(graph)) graph = part->get_KOT_master();
  if (!init_HK_with_owner(graph)) return nullptr;
  return KOF_decode_with_coder(coder);
}

HK_Multiple_Coordinate_Graph *HK_Multiple_Coordinate_Graph_Magnifier::get_HK_graph() const {
  // Cast at each call, so an owner of another kind reads as nil and callers must test for it.
  return dynamic_cast<HK_Multiple_Coordinate_Graph *>(owner);
}

void HK_Multiple_Coordinate_Graph_Magnifier::report_unimplemented(const char *selector) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(KOF_selector_from_name(selector),
                                                                                 this, KOF_note(""));
}

void HK_Multiple_Coordinate_Graph_Magnifier::HK_reset_magnification() { report_unimplemented("HK_reset_magnification"); }
void HK_Multiple_Coordinate_Graph_Magnifier::HK_zoom_to_start() { report_unimplemented("HK_zoom_to_start"); }
void HK_Multiple_Coordinate_Graph_Magnifier::HK_zoom_back() { report_unimplemented("HK_zoom_back"); }
void HK_Multiple_Coordinate_Graph_Magnifier::HK_zoom_to_edited_contents() {
  report_unimplemented("HK_zoom_to_edited_contents");
}
void HK_Multiple_Coordinate_Graph_Magnifier::HK_zoom_to_drawn_contents() {
  report_unimplemented("HK_zoom_to_drawn_contents");
}
void HK_Multiple_Coordinate_Graph_Magnifier::HK_magnify_to_rect_remember(KOT_Rectangle, uint8_t) {
  report_unimplemented("HK_magnify_to_rect:remember:");
}

void HK_Multiple_Coordinate_Graph_Magnifier::HK_set_magnification_add_to_history(double magnification, uint8_t) {
  // Written as a negated test so that NaN is refused along with zero and negative values: 1.5
  // passes, while 0, -2 and NaN are reported and leave the factor as it was.
  if (!(magnification > 0)) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("HK_set_magnification:add_to_history:"), this,
        KOF_note("Check that magnification > 0 at the UI controller level."));
    return;
  }
  factor = magnification;
  report_unimplemented("HK_set_magnification:add_to_history:");
}

KOF_String_List *HK_Multiple_Coordinate_Graph_Magnifier::get_KOF_key_table() { return mcg_magnifier_keys(); }

extern "C" void HK_multiple_coordinate_graph_magnifier_class_setup(int32_t phase) {
  // Only phase 1 has work to do; init builds the table itself if it runs earlier.
  if (phase != 1) return;
  mcg_magnifier_keys();
}

ZQ_DEFINE_CLASS(HK_Multiple_Coordinate_Graph_Magnifier, HK_Magnification, {}, {})
