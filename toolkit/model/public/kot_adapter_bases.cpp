/*
 * Base classes for the master, source, draw, edit and script roles of a graphic that stands for a
 * native object. Their key lists are built once and shared. The source part owns and archives the
 * native class's name, while the draw part holds a borrowed pointer to the object. Before a
 * program runs, the script part goes through the master to the draw part and asks it to update its
 * native view; the draw part's own update and drawing bodies just report that they need an
 * override.
 */
#include "toolkit/model/public/kot_adapter_bases.h"

#include <mutex>

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_keyed_coder.h"
#include "toolkit/model/internal/kot_part_support.h"

ZQ_DEFINE_CLASS(KOT_Model_Object_Adapter, KOT_Graphic_Master, {}, {})
ZQ_DEFINE_CLASS(KOT_Mapping_Adapter, KOT_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(KOT_Native_Widget_Adapter, KOT_Graphic_Draw, {}, {})
ZQ_DEFINE_CLASS(KOT_Graphic_Adapter, KOT_Graphic_Edit, {}, {})
ZQ_DEFINE_CLASS(KOT_Archivable_Adapter, KOT_Graphic_Script, {}, {})

namespace {

std::once_flag adapter_keys_once;
KOF_String_List *adapter_unwritten_keys = nullptr;  // the one unwritten key of four bases
KOF_String_List *adapter_mapping_keys = nullptr;

void adapter_build_keys() {
  // The class setup, an initializer or a key-table getter may come first, on any thread; call_once
  // lets one of them build both lists and makes the others wait until they are ready.
  std::call_once(adapter_keys_once, [] {
    const KOF_C_String unwritten[] = {kot_key_record("adapter")};
    adapter_unwritten_keys = KOF_string_list_from_records(unwritten, 1);
    const KOF_C_String mapping[] = {kot_key_record("adapter_class_name")};
    adapter_mapping_keys = KOF_string_list_from_records(mapping, 1);
  });
}

KOF_String *adapter_class_name_key() {
  adapter_build_keys();
  return kot_key_at(adapter_mapping_keys, 0);
}

}  // namespace

extern "C" void KOT_adapter_bases_class_setup(int32_t mode) {
  // Other modes do nothing. Skipping this setup is harmless, because the users of the lists build
  // them on demand.
  if (mode == 1) adapter_build_keys();
}

// ---- KOT_Model_Object_Adapter ----

KOT_Model_Object_Adapter *KOT_Model_Object_Adapter::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  adapter_build_keys();
  KOT_Graphic_Master::KOT_init_with_owner_graphic(owner);
  return this;
}

KOF_String_List *KOT_Model_Object_Adapter::get_KOF_key_table() {
  adapter_build_keys();
  return adapter_unwritten_keys;
}

// ---- KOT_Mapping_Adapter ----

KOT_Mapping_Adapter *KOT_Mapping_Adapter::KOT_init_with_master(ZQ_Root *value) {
  // If the source part's init fails, null is returned before a name string is made.
  if (!KOT_Graphic_Source::KOT_init_with_master(value)) return nullptr;
  ZQ_RELEASE(adapter_class_name);
  adapter_class_name = (new KOF_String)->KOF_init_with_capacity(48);
  return this;
}

KOT_Mapping_Adapter::~KOT_Mapping_Adapter() { ZQ_RELEASE(adapter_class_name); }

KOF_String_List *KOT_Mapping_Adapter::get_KOF_key_table() {
  adapter_build_keys();
  return adapter_mapping_keys;
}

void KOT_Mapping_Adapter::set_KOT_adapter_class_name(KOF_String *name) {
  if (!adapter_class_name) adapter_class_name = (new KOF_String)->KOF_init_with_capacity(48);
  // The string is made before this test, so a null name is not mistaken for an equally null field
  // and goes on to the emptying branch. Setting the string to itself changes nothing.
  if (name == adapter_class_name) return;
  if (name)
    adapter_class_name->KOF_string_copy_from(name);
  else
    adapter_class_name->KOF_remove_all_elements();
}

void KOT_Mapping_Adapter::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  // The source part's own values go first, as they do in decoding.
  KOT_Graphic_Source::KOF_encode_with_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
  if (adapter_class_name) coder->KOF_encode_object_for_key(adapter_class_name, adapter_class_name_key());
}

void KOT_Mapping_Adapter::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Graphic_Source::KOF_decode_values_from_coder(coder);
  coder->KOF_prepare_nested_coder_for(this);
  // The current string is handed to the decoder and the field takes whatever comes back, which is
  // null when the decoded object is not a string.
  adapter_class_name = static_cast<KOF_String *>(
      kot_decode_typed_object(coder, adapter_class_name, KOF_String::KOF_class_record(), adapter_class_name_key()));
  // Restores an empty string after a null result, so a decoded part has a name object as a freshly
  // made one does.
  if (!adapter_class_name) adapter_class_name = (new KOF_String)->KOF_init_with_capacity(48);
}

// ---- KOT_Native_Widget_Adapter ----

KOT_Native_Widget_Adapter *KOT_Native_Widget_Adapter::KOT_init_with_master(ZQ_Root *value) {
  if (!KOT_Graphic_Draw::KOT_init_with_master(value)) return nullptr;
  adapter_value = nullptr;
  return this;
}

KOT_Native_Widget_Adapter::~KOT_Native_Widget_Adapter() {
  // The report is made on every destruction, whether or not adapter_value is set. The pointer is
  // borrowed, so nothing is released.
  kot_report_overload(ZQ_SEL("KOF_dealloc"), this, "Need to dereference adapter.");
}

KOF_String_List *KOT_Native_Widget_Adapter::get_KOF_key_table() {
  adapter_build_keys();
  return adapter_unwritten_keys;
}

// This and the two drawing methods below have no effect but the report. An override should not
// call up to them, or the report appears even though the work was done.
void KOT_Native_Widget_Adapter::KOT_update_native_view() {
  kot_report_overload(ZQ_SEL("KOT_update_native_view"), this, "Need to update native view.");
}

void KOT_Native_Widget_Adapter::KOT_draw_native(ZQ_Root *) {
  kot_report_overload(ZQ_SEL("KOT_draw_native:"), this, "Need to draw native.");
}

void KOT_Native_Widget_Adapter::HK_draw_in_context(ZQ_Root *) {
  kot_report_overload(ZQ_SEL("HK_draw_in_context:"), this, "Need to draw adapter.");
}

// ---- KOT_Graphic_Adapter ----

KOT_Graphic_Adapter *KOT_Graphic_Adapter::KOT_init_with_master(ZQ_Root *value) {
  if (!KOT_Graphic_Edit::KOT_init_with_master(value)) return nullptr;
  adapter_delegate = nullptr;
  adapter_object = nullptr;
  adapter_state = 0;
  return this;
}

KOF_String_List *KOT_Graphic_Adapter::get_KOF_key_table() {
  adapter_build_keys();
  return adapter_unwritten_keys;
}

uint8_t KOT_Graphic_Adapter::KOT_hit_test(KOT_Point point) {
  // A miss is stored as well, so it clears the mark left by an earlier hit.
  was_hit = KOT_Graphic_Edit::KOT_hit_test(point);
  return was_hit;
}

uint8_t KOT_Graphic_Adapter::KOT_native_view_did_begin_editing(ZQ_Root *) { return 1; }

// ---- KOT_Archivable_Adapter ----

KOF_String_List *KOT_Archivable_Adapter::get_KOF_key_table() {
  adapter_build_keys();
  return adapter_unwritten_keys;
}

void KOT_Archivable_Adapter::KOT_will_run_program() {
  KOT_Graphic_Script::KOT_will_run_program();
  // Both casts may give null: a master that is not a graphic master, or a draw part that is not a
  // native widget adapter, just skips the update.
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(master);
  if (auto *draw = graphic ? dynamic_cast<KOT_Native_Widget_Adapter *>(graphic->draw_part) : nullptr)
    draw->KOT_update_native_view();
}

void KOT_Archivable_Adapter::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Graphic_Script::KOF_decode_values_from_coder(coder);
  if (coder) coder->KOF_prepare_nested_coder_for(nullptr);
}
