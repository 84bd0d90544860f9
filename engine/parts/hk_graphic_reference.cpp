/*
 * Ties a data operation to a graphic and to the source part that holds it, either from a given
 * graphic or from the coder while decoding. The hooks do nothing here, so subclasses override just
 * those they need.
 */
#include "engine/parts/hk_graphic_reference.h"

#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

HK_Graphic_Reference *HK_Graphic_Reference::KOF_init() {
  if (!ZQ_Root::KOF_init()) return nullptr;
  graphic = nullptr;
  holder_part = nullptr;
  reference_state = HK_REFERENCE_IDLE;
  return this;
}

HK_Graphic_Reference *HK_Graphic_Reference::HK_init_with_graphic(KOT_Graphic_Master *bound) {
  if (!KOF_init()) return nullptr;
  graphic = bound;
  holder_part = bound ? bound->get_KOT_source_part() : nullptr;
  return this;
}

ZQ_Root *HK_Graphic_Reference::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  if (!KOF_init()) return nullptr;
  auto *dictionary = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  // The links are set after KOF_init, which clears them, and before the decode, so overrides can
  // already use them. With another kind of coder or owner both stay null and decoding still goes
  // on.
  holder_part = dictionary ? dynamic_cast<KOT_Graphic_Source *>(dictionary->owner) : nullptr;
  graphic = holder_part ? dynamic_cast<KOT_Graphic_Master *>(holder_part->get_KOT_master()) : nullptr;
  return KOF_decode_with_coder(coder);
}

void HK_Graphic_Reference::HK_geometry_will_update() {}
void HK_Graphic_Reference::HK_frame_will_change() {}
void HK_Graphic_Reference::HK_frame_did_change() {}
void HK_Graphic_Reference::HK_geometry_did_update() {}
uint8_t HK_Graphic_Reference::get_HK_is_identity() { return 1; }
uint8_t HK_Graphic_Reference::HK_will_change_list_index() { return 0; }
void HK_Graphic_Reference::HK_did_change_list_indices() {}

ZQ_DEFINE_CLASS(HK_Graphic_Reference, ZQ_Root, {}, {})
