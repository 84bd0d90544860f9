/*
 * Gives a graphic's source its common behaviour: it owns an optional arranger, archives it and
 * passes data-update and list-index calls on to it. An arranger is told that it will detach before
 * it is released or replaced. Without one, the update question answers 0 and the update does
 * nothing. The geometry methods are empty or only report that an overload is needed, while a new
 * frame goes to the master's bounds part.
 */
#include "toolkit/model/parts/kot_graphic_source.h"

#include "toolkit/coding/kot_send_by_name.h"

#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <mutex>

namespace {

std::once_flag class_once;
KOF_String_List *key_table = nullptr;

KOF_String_List *keys() {
  std::call_once(class_once, [] {
    const KOF_C_String records[] = {kot_key_record("arranger")};
    key_table = KOF_string_list_from_records(records, 1);
  });
  return key_table;
}

// Checks the class before the cast, so a master of another class is treated like a missing one.
KOT_Graphic_Master *graphic_master(ZQ_Root *m) {
  return m && m->KOF_is_kind_of_class(KOT_Graphic_Master::KOF_class_record())
             ? static_cast<KOT_Graphic_Master *>(m)
             : nullptr;
}

}  // namespace

extern "C" void KOT_graphic_source_class_setup(int32_t mode) {
  if (mode == 1) keys();
}

ZQ_DEFINE_CLASS(KOT_Graphic_Source, KOT_Edit_Object, {}, {})

KOF_String_List *KOT_Graphic_Source::get_KOF_key_table() { return keys(); }

KOT_Graphic_Source *KOT_Graphic_Source::KOT_init_with_master(ZQ_Root *value) {
  keys();
  KOT_Edit_Object::KOT_init_with_master(value);
  // Initialising a part that already holds an arranger drops it. The detach call must precede the
  // release, while the object surely exists.
  if (arranger) {
    arranger->KOT_arranger_will_detach();
    ZQ_RELEASE(arranger);
  }
  return this;
}

KOT_Graphic_Source::~KOT_Graphic_Source() {
  if (arranger) {
    arranger->KOT_arranger_will_detach();
    ZQ_RELEASE(arranger);
  }
}

void KOT_Graphic_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Edit_Object::KOF_encode_with_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
  KOT_Dictionary_Coder *c = kot_dictionary_coder(coder);
  // With this coding purpose the base's values are written and the arranger's key is left out. A
  // coder that gives no dictionary coder has no purpose to test, so the arranger is encoded.
  if (c && c->coding_purpose == KOT_CODING_PURPOSE_WITHOUT_ARRANGER) return;
  coder->KOF_encode_object_for_key(arranger, kot_key_at(keys(), 0));
}

void KOT_Graphic_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Edit_Object::KOF_decode_values_from_coder(coder);
  // A decoded arranger gets the graphic master as its master.
  coder->KOF_prepare_nested_coder_for(master);
  // The old arranger is told before decoding because the decode call receives it and answers the
  // one to hold from then on.
  if (arranger) arranger->KOT_arranger_will_detach();
  ZQ_Root *decoded =
      kot_decode_typed_object(coder, arranger, KOT_Arranger::KOF_class_record(), kot_key_at(keys(), 0));
  arranger = static_cast<KOT_Arranger *>(decoded);
}

void KOT_Graphic_Source::HK_reset_shape_geometry() {}
void KOT_Graphic_Source::HK_update_geometry() {}

void KOT_Graphic_Source::HK_set_frame(KOT_Rectangle frame) {
  KOT_Graphic_Master *m = graphic_master(master);
  // The frame is not kept here; without a graphic master or its bounds part the call has no
  // effect.
  if (m && m->bounds_part) m->bounds_part->set_KOT_reference_rectangle(frame);
}

void KOT_Graphic_Source::KOT_compute_linear_mapping(KOT_Transform) {
  // Only reports; nothing is mapped. A source with geometry to transform has to override this
  // method, and likewise KOT_reverse_path_direction.
  kot_report_overload(ZQ_SEL("KOT_compute_linear_mapping:"), this,
                      "Need to implement linear mapping calculation");
}

void KOT_Graphic_Source::KOT_reverse_path_direction() {
  kot_report_overload(ZQ_SEL("KOT_reverse_path_direction"), this,
                      "Need to implement reverse path direction calculation");
}

uint8_t KOT_Graphic_Source::KOT_needs_data_update() {
  return arranger ? arranger->KOT_needs_data_update() : 0;
}

void KOT_Graphic_Source::KOT_perform_data_update() {
  if (arranger) arranger->KOT_perform_data_update();
}

namespace {

// The data operation of a source that holds one (the engine's point-data
// sources answer get_HK_data_operation), asked by name.
ZQ_Root *source_data_operation(KOT_Graphic_Source *source) {
  ZQ_Root *operation = nullptr;
  // A source that does not answer the name gives nil, the same as one that has no operation.
  return KOT_send_for(source, "get_HK_data_operation", '@', &operation) ? operation : nullptr;
}

}  // namespace

uint8_t KOT_Graphic_Source::KOT_will_change_list_index() {
  // Both are always asked.
  uint8_t answer = arranger ? arranger->KOT_will_change_list_index() : 0;
  // Stays 0 when there is no operation or it does not answer. The answers are joined only after
  // both calls, because joining the calls themselves with || would skip the operation once the
  // arranger said yes. Arranger 0 and operation 1 give 1.
  uint8_t operation_answer = 0;
  if (ZQ_Root *operation = source_data_operation(this))
    KOT_send_for(operation, "HK_will_change_list_index", 'C', &operation_answer);
  return answer || operation_answer ? 1 : 0;
}

void KOT_Graphic_Source::KOT_did_change_list_indices() {
  // The operation is told before the arranger, the reverse of the order in
  // KOT_will_change_list_index. An operation without the method is passed over, and the arranger
  // is still told.
  if (ZQ_Root *operation = source_data_operation(this)) {
    if (operation->KOF_responds_to_selector(ZQ_SEL("HK_did_change_list_indices")))
      operation->KOF_perform_selector(ZQ_SEL("HK_did_change_list_indices"));
  }
  if (arranger) arranger->KOT_did_change_list_indices();
}
