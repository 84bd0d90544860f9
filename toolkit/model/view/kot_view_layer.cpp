/*
 * Implements the state shared by the view layers: the pointer back to the view master, the
 * ownership flag and the optional name table, with their archiving. The view master has to be
 * known before the name table is read, because its key-name table is lent to the nested coder for
 * that step. The archive class names are then looked up in the name table under keys the view
 * master supplies.
 */
#include "toolkit/model/view/kot_view_layer.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_key_name_manager.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_part_interfaces.h"

#include <mutex>

namespace {

std::once_flag class_once;
KOF_String_List *key_table = nullptr;

// Position 0 is is_owned and position 1 is name_table; the coder methods below use these numbers.
KOF_String_List *keys() {
  std::call_once(class_once, [] {
    const KOF_C_String records[] = {kot_key_record("is_owned"), kot_key_record("name_table")};
    key_table = KOF_string_list_from_records(records, 2);
  });
  return key_table;
}

// A missing table, one without an object list and one with zero objects all count as empty.
bool is_empty(KOT_Key_Name_Manager *t) { return !t || !t->objects || t->objects->length == 0; }

}  // namespace

extern "C" void KOT_view_layer_class_setup(int32_t mode) {
  if (mode == 1) keys();
}

ZQ_DEFINE_CLASS(KOT_View_Layer, ZQ_Root, {}, {})

KOF_String_List *KOT_View_Layer::get_KOF_key_table() { return keys(); }

// Stores the view master without retaining it and drops a table left from an earlier
// initialisation.
KOT_View_Layer *KOT_View_Layer::KOT_init_with_view_master(ZQ_Root *value) {
  keys();
  ZQ_Root::KOF_init();
  view_master = value;
  is_owned = 1;
  ZQ_RELEASE(name_table);
  return this;
}

KOT_View_Layer *KOT_View_Layer::KOF_init() { return KOT_init_with_view_master(nullptr); }

ZQ_Root *KOT_View_Layer::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  // The coder's owner becomes the view master before any value is decoded.
  KOT_View_Layer *layer = KOT_init_with_view_master(kot_coder_owner(coder));
  return layer ? layer->KOF_decode_with_coder(coder) : nullptr;
}

KOT_View_Layer::~KOT_View_Layer() { ZQ_RELEASE(name_table); }

void KOT_View_Layer::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_Keyed_Coder *nested = coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_bool_for_key_default(is_owned, kot_key_at(keys(), 0), 1);
  // An empty table is not written, in line with the rule that it is held as nil.
  if (is_empty(name_table)) return;
  if (KOT_Dictionary_Coder *n = kot_dictionary_coder(nested)) n->set_KOT_coder_name_table(nullptr);
  coder->KOF_encode_object_for_key(name_table, kot_key_at(keys(), 1));
}

void KOT_View_Layer::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  // Set again here because this method can also be called on a layer that was initialised with
  // another view master.
  if (KOT_Dictionary_Coder *c = kot_dictionary_coder(coder)) view_master = c->owner;
  KOF_Keyed_Coder *nested = coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  is_owned = coder->KOF_decode_bool_for_key_status(is_owned, kot_key_at(keys(), 0), &status);
  KOT_Dictionary_Coder *n = kot_dictionary_coder(nested);
  auto *view = dynamic_cast<KOT_Widget_Interface *>(view_master);
  // A view master that is nil or lacks the widget interface leaves the nested coder without a name
  // table.
  if (n) n->set_KOT_coder_name_table(view ? view->get_KOT_key_name_table() : nullptr);
  ZQ_Root *decoded = kot_decode_typed_object(coder, name_table, KOT_Key_Name_Manager::KOF_class_record(),
                                             kot_key_at(keys(), 1));
  // The table was lent for this one object; clearing it keeps later decoding with the nested coder
  // from using it.
  if (n) n->set_KOT_coder_name_table(nullptr);
  name_table = static_cast<KOT_Key_Name_Manager *>(decoded);
  if (is_empty(name_table)) ZQ_RELEASE(name_table);
}

KOF_String *KOT_View_Layer::KOF_archive_class_name_for_coder(KOF_Keyed_Coder *) {
  auto *view = dynamic_cast<KOT_Widget_Interface *>(view_master);
  // Needs both the name table and the view master's key, and answers nil if either source is
  // absent.
  return name_table && view ? name_table->KOT_string_for_identifier(view->get_KOT_standard_class_name_key())
                            : nullptr;
}

KOF_String *KOT_View_Layer::KOF_archive_preferred_class_name_for_coder(KOF_Keyed_Coder *) {
  auto *view = dynamic_cast<KOT_Widget_Interface *>(view_master);
  return name_table && view ? name_table->KOT_string_for_identifier(view->get_KOT_preferred_class_name_key())
                            : nullptr;
}
