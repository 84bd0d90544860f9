/*
 * Holds a graphic's parts by slot, archives them under ten keys and passes data events on to the
 * source part's arranger. The named setters and the decoder both store through
 * KOT_set_part_for_slot, which checks the part's class and clears that slot's bit in
 * decoded_references_; decode_slot then sets the bit again for a part it has read. The destructor
 * weighs that bit together with the part's is_owned flag to decide what to release. When a graphic
 * is read from an archive, its owner, widget and owning graph are settled first and the parts are
 * read after.
 */
#include "toolkit/model/parts/kot_graphic_master.h"

#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_key_name_manager.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_attachment.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_part_interfaces.h"

#include <mutex>

namespace {

// These values index the records in keys() and must keep the same order. They are not slot
// numbers: k_bounds_part is 2, while KOT_SLOT_BOUNDS is 3.
enum {
  k_list_index,
  k_is_active,
  k_bounds_part,
  k_name_part,
  k_source_part,
  k_draw_part,
  k_container_part,
  k_script_part,
  k_control_part,
  k_edit_part
};
// Guards key_table: threads that arrive while the table is being built wait in call_once, so each
// caller of keys() sees the finished list.
std::once_flag class_once;
KOF_String_List *key_table = nullptr;

KOF_String_List *keys() {
  std::call_once(class_once, [] {
    const KOF_C_String records[] = {
        kot_key_record("list_index"),     kot_key_record("is_active"),
        kot_key_record("bounds_part"),    kot_key_record("name_part"),
        kot_key_record("source_part"),    kot_key_record("draw_part"),
        kot_key_record("container_part"), kot_key_record("script_part"),
        kot_key_record("control_part"),   kot_key_record("edit_part")};
    // The count must match the records above; a new key needs an enum value, a record at the same
    // position and a higher count here.
    key_table = KOF_string_list_from_records(records, 10);
  });
  return key_table;
}

KOF_String *key(uint32_t i) { return kot_key_at(keys(), i); }

// The class a slot's part must be of (nil: the slot holds no part).
ZQ_Class *slot_class(uint32_t slot) {
  // The master, attributes and public-class positions fall to the default, which is what makes
  // KOT_set_part_for_slot refuse them. The control slot asks only for the base class of the parts,
  // so it is the least strict one.
  switch (slot) {
    case KOT_SLOT_SOURCE: return KOT_Graphic_Source::KOF_class_record();
    case KOT_SLOT_DRAW: return KOT_Graphic_Draw::KOF_class_record();
    case KOT_SLOT_BOUNDS: return KOT_Graphic_Bounds_Part::KOF_class_record();
    case KOT_SLOT_NAME: return KOT_Graphic_Name_Part::KOF_class_record();
    case KOT_SLOT_CONTAINER: return KOT_Graphic_Container::KOF_class_record();
    case KOT_SLOT_SCRIPT: return KOT_Graphic_Script::KOF_class_record();
    case KOT_SLOT_EDIT: return KOT_Graphic_Edit::KOF_class_record();
    case KOT_SLOT_CONTROL: return KOT_Edit_Object::KOF_class_record();
    default: return nullptr;
  }
}

// Released at the master's end in this order.
constexpr uint32_t k_release_order[] = {KOT_SLOT_EDIT,   KOT_SLOT_CONTROL, KOT_SLOT_SCRIPT,
                                        KOT_SLOT_CONTAINER, KOT_SLOT_DRAW, KOT_SLOT_SOURCE,
                                        KOT_SLOT_BOUNDS, KOT_SLOT_NAME};

// Null and objects of another class both give nullptr, so a caller can pass whatever owner a coder
// names.
KOT_Graphic_Master *as_master(ZQ_Root *object) {
  return object && object->KOF_is_kind_of_class(KOT_Graphic_Master::KOF_class_record())
             ? static_cast<KOT_Graphic_Master *>(object)
             : nullptr;
}

}  // namespace

extern "C" void KOT_graphic_master_class_setup(int32_t mode) {
  // Optional warm-up: other modes do nothing, and the table is then built on first use.
  if (mode == 1) keys();
}

ZQ_DEFINE_CLASS(KOT_Graphic_Master, ZQ_Root, {}, {})

KOF_String_List *KOT_Graphic_Master::get_KOF_key_table() { return keys(); }

// Resets the links and flags but not the part pointers, which start as null through their member
// initializers.
KOT_Graphic_Master *KOT_Graphic_Master::KOF_init() {
  keys();
  ZQ_Root::KOF_init();
  widget = nullptr;
  owner_graphic = nullptr;
  owning_graph = nullptr;
  list_index = KOF_NOT_FOUND;
  is_active = 1;
  is_transient = 0;
  is_archivable = 1;
  return this;
}

KOT_Graphic_Master *KOT_Graphic_Master::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  if (!KOF_init()) return nullptr;
  // The call is virtual, so a subclass's override also runs during initialization, before any part
  // has been decoded.
  KOT_move_to_owner_graphic(owner);
  return this;
}

// The widget is copied at this moment, so a later change of the owner's widget does not reach this
// graphic by itself. A null owner clears both fields; owning_graph is left as it was.
void KOT_Graphic_Master::KOT_move_to_owner_graphic(KOT_Graphic_Master *owner) {
  owner_graphic = owner;
  widget = owner ? owner->widget : nullptr;
}

ZQ_Root *KOT_Graphic_Master::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  // The coder's owner is the graphic that contains this one when it is a
  // graphic; the widget comes from whatever owner answers one.
  ZQ_Root *owner = kot_coder_owner(coder);
  if (!KOT_init_with_owner_graphic(as_master(owner))) return nullptr;
  // An owner that is not a graphic master left owner_graphic null and the widget empty, so the
  // widget is asked for by selector instead.
  if (!owner_graphic) widget = kot_send_object_getter(owner, ZQ_SEL("get_KOT_widget"));
  KOT_Dictionary_Coder *c = kot_dictionary_coder(coder);
  ZQ_Root *context = c ? c->attachment_reference : nullptr;
  // Comes after the owner's widget was taken, so that under an attachment the attachment's widget
  // replaces it.
  if (context && context->KOF_is_kind_of_class(KOT_Graphic_Attachment::KOF_class_record())) {
    auto *attachment = static_cast<KOT_Graphic_Attachment *>(context);
    widget = attachment->get_KOT_page_widget();
    owning_graph = attachment->get_KOT_attached_graph();
  }
  // Runs last so that the owner and widget are already in place while the parts are being read.
  return KOF_decode_with_coder(coder);
}

KOT_Graphic_Master::~KOT_Graphic_Master() {
  for (uint32_t slot : k_release_order) {
    KOT_Edit_Object *part = KOT_part_for_slot(slot);
    // Either condition is enough, and a part that meets both is still released just once. A part
    // with neither belongs to someone else and is left alone.
    if (part && (part->is_owned || (decoded_references_ & (1u << slot)))) part->KOF_release();
  }
}

KOT_Edit_Object *KOT_Graphic_Master::KOT_part_for_slot(uint32_t slot) const {
  switch (slot) {
    case KOT_SLOT_SOURCE: return source_part;
    case KOT_SLOT_DRAW: return draw_part;
    case KOT_SLOT_BOUNDS: return bounds_part;
    case KOT_SLOT_NAME: return name_part;
    case KOT_SLOT_CONTAINER: return container_part;
    case KOT_SLOT_SCRIPT: return script_part;
    case KOT_SLOT_EDIT: return edit_part;
    case KOT_SLOT_CONTROL: return control_part;
    default: return nullptr;
  }
}

// Neither retains the new part nor releases the old one; references are the caller's concern. Null
// is accepted and empties the slot. The check comes before any write, so a refused part leaves
// both the field and its bit unchanged.
uint8_t KOT_Graphic_Master::KOT_set_part_for_slot(uint32_t slot, KOT_Edit_Object *part) {
  ZQ_Class *cls = slot_class(slot);
  if (!cls || (part && !part->KOF_is_kind_of_class(cls))) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOT_set_part:for_slot:"), this, KOF_note("Part does not fit the slot, part not stored."));
    return 0;
  }
  // The new part did not come from the coder, as far as this method knows, so the old mark must
  // go. For slot 3 the mask is 0xFFF7: bits 0x0018 become 0x0010, and slot 4 keeps its mark. Slot
  // 8 needs bit 0x0100, which is why a byte would be too small.
  decoded_references_ &= uint16_t(~(1u << slot));
  switch (slot) {
    case KOT_SLOT_SOURCE: source_part = static_cast<KOT_Graphic_Source *>(part); break;
    case KOT_SLOT_DRAW: draw_part = static_cast<KOT_Graphic_Draw *>(part); break;
    case KOT_SLOT_BOUNDS: bounds_part = static_cast<KOT_Graphic_Bounds_Part *>(part); break;
    case KOT_SLOT_NAME: name_part = static_cast<KOT_Graphic_Name_Part *>(part); break;
    case KOT_SLOT_CONTAINER: container_part = static_cast<KOT_Graphic_Container *>(part); break;
    case KOT_SLOT_SCRIPT: script_part = static_cast<KOT_Graphic_Script *>(part); break;
    case KOT_SLOT_EDIT: edit_part = static_cast<KOT_Graphic_Edit *>(part); break;
    case KOT_SLOT_CONTROL: control_part = part; break;
    default: break;
  }
  return 1;
}

// These setters drop the answer of KOT_set_part_for_slot, so a refusal shows only in the console
// report.
void KOT_Graphic_Master::set_KOT_bounds_part(KOT_Graphic_Bounds_Part *v) { KOT_set_part_for_slot(KOT_SLOT_BOUNDS, v); }
void KOT_Graphic_Master::set_KOT_name_part(KOT_Graphic_Name_Part *v) { KOT_set_part_for_slot(KOT_SLOT_NAME, v); }
void KOT_Graphic_Master::set_KOT_source_part(KOT_Graphic_Source *v) { KOT_set_part_for_slot(KOT_SLOT_SOURCE, v); }
void KOT_Graphic_Master::set_KOT_draw_part(KOT_Graphic_Draw *v) { KOT_set_part_for_slot(KOT_SLOT_DRAW, v); }
void KOT_Graphic_Master::set_KOT_container_part(KOT_Graphic_Container *v) {
  KOT_set_part_for_slot(KOT_SLOT_CONTAINER, v);
}
void KOT_Graphic_Master::set_KOT_script_part(KOT_Graphic_Script *v) { KOT_set_part_for_slot(KOT_SLOT_SCRIPT, v); }
void KOT_Graphic_Master::set_KOT_control_part(KOT_Edit_Object *v) { KOT_set_part_for_slot(KOT_SLOT_CONTROL, v); }
void KOT_Graphic_Master::set_KOT_edit_part(KOT_Graphic_Edit *v) { KOT_set_part_for_slot(KOT_SLOT_EDIT, v); }

void KOT_Graphic_Master::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  // The defaults here and in KOF_decode_values_from_coder must agree (KOF_NOT_FOUND and 1), so
  // that an entry absent from the archive reads back as the value it stood for. The widget, owner
  // and owning graph are not written, since decoding takes them from the coder.
  coder->KOF_encode_unsigned_for_key_default(list_index, key(k_list_index), KOF_NOT_FOUND);
  coder->KOF_encode_bool_for_key_default(is_active, key(k_is_active), 1);
  coder->KOF_encode_object_for_key(bounds_part, key(k_bounds_part));
  coder->KOF_encode_object_for_key(name_part, key(k_name_part));
  coder->KOF_encode_object_for_key(source_part, key(k_source_part));
  coder->KOF_encode_object_for_key(draw_part, key(k_draw_part));
  coder->KOF_encode_object_for_key(container_part, key(k_container_part));
  coder->KOF_encode_object_for_key(script_part, key(k_script_part));
  coder->KOF_encode_object_for_key(control_part, key(k_control_part));
  coder->KOF_encode_object_for_key(edit_part, key(k_edit_part));
}

void KOT_Graphic_Master::decode_slot(KOF_Keyed_Coder *coder, uint32_t slot, KOF_String *slot_key) {
  // A part already in the slot is handed to the decoder to be read into, so its reference has to
  // be settled before the call.
  KOT_Edit_Object *old = KOT_part_for_slot(slot);
  // The decode takes a reference of the part it reads into: the master's
  // own when it holds one, else one added for it.
  if (old && !old->is_owned && !(decoded_references_ & (1u << slot))) old->KOF_retain();
  ZQ_Root *decoded = kot_decode_typed_object(coder, old, slot_class(slot), slot_key);
  // Must come before the bit is set, because storing clears it; in the other order a decoded part
  // whose is_owned is clear would never be released. For slot 7 the bit is 0x80. A null result
  // empties the slot and leaves the bit clear.
  KOT_set_part_for_slot(slot, static_cast<KOT_Edit_Object *>(decoded));
  if (decoded) decoded_references_ |= uint16_t(1u << slot);
}

void KOT_Graphic_Master::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  list_index = coder->KOF_decode_unsigned_for_key_status(KOF_NOT_FOUND, key(k_list_index), &status);
  is_active = coder->KOF_decode_bool_for_key_status(1, key(k_is_active), &status);
  // Each call stores its part before the next one starts, so a part read later can reach the
  // earlier ones through the master. The edit part comes last and finds the other slots already
  // filled from the archive.
  decode_slot(coder, KOT_SLOT_BOUNDS, key(k_bounds_part));
  decode_slot(coder, KOT_SLOT_NAME, key(k_name_part));
  decode_slot(coder, KOT_SLOT_SOURCE, key(k_source_part));
  decode_slot(coder, KOT_SLOT_DRAW, key(k_draw_part));
  // Geometry derived from the source exists before the other parts are read.
  if (source_part) source_part->HK_update_geometry();
  decode_slot(coder, KOT_SLOT_CONTAINER, key(k_container_part));
  decode_slot(coder, KOT_SLOT_SCRIPT, key(k_script_part));
  decode_slot(coder, KOT_SLOT_CONTROL, key(k_control_part));
  decode_slot(coder, KOT_SLOT_EDIT, key(k_edit_part));
}

KOF_String *KOT_Graphic_Master::KOF_archive_class_name_for_coder(KOF_Keyed_Coder *) {
  // The cast gives null for a null widget as well as for one without the interface, so both end in
  // a nil name. The name table belongs to the name part, which must therefore be in place before a
  // name can be found.
  KOT_Widget_Interface *view = dynamic_cast<KOT_Widget_Interface *>(widget);
  KOT_Key_Name_Manager *names = name_part ? name_part->name_table : nullptr;
  return view && names ? names->KOT_string_for_identifier(view->get_KOT_widget_standard_class_name_key())
                       : nullptr;
}

KOF_String *KOT_Graphic_Master::KOF_archive_preferred_class_name_for_coder(KOF_Keyed_Coder *) {
  KOT_Widget_Interface *view = dynamic_cast<KOT_Widget_Interface *>(widget);
  KOT_Key_Name_Manager *names = name_part ? name_part->name_table : nullptr;
  return view && names ? names->KOT_string_for_identifier(view->get_KOT_widget_preferred_class_name_key())
                       : nullptr;
}

ZQ_Root *KOT_Graphic_Master::KOT_arranger_with_identifier(uint64_t identifier) {
  // A graphic without a source part, or whose source has no arranger, answers nil.
  KOT_Arranger *a = source_part ? source_part->arranger : nullptr;
  return a ? a->KOT_arranger_with_identifier(identifier) : nullptr;
}

void KOT_Graphic_Master::KOT_resolve_arranger_references(KOF_Object_Array *graphics) {
  if (source_part && source_part->arranger) source_part->arranger->KOT_resolve_arranger_references(graphics);
}

// The arranger is looked up afresh here and in HK_did_update_data, so if the source part is
// replaced between the two calls, the second goes to the new arranger.
void KOT_Graphic_Master::HK_will_update_data() {
  if (source_part && source_part->arranger) source_part->arranger->HK_will_update_data();
}

void KOT_Graphic_Master::HK_did_update_data(uint32_t change) {
  if (source_part && source_part->arranger) source_part->arranger->HK_did_update_data(change);
}
