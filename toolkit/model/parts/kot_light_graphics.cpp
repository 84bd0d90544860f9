/*
 * Makes small master-and-part objects that can be shown in an inspector or drawn through a
 * callback. A light master creates its bounds and edit parts; the edit part then takes the error
 * editor's class from one process-wide lookup and asks a facility for an editor of it. Inspectors
 * are called through a C++ interface when they have it, otherwise by selector name, as facilities
 * are. The key table and the editor class are shared state, each filled at most once under its own
 * once-flag.
 */
#include "toolkit/model/parts/kot_light_graphics.h"

#include <atomic>
#include <mutex>

#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/editors/kot_editor.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_run_mode.h"

ZQ_DEFINE_CLASS(KOT_Graphic_With_Editor, KOT_Graphic_Edit, {}, {})
ZQ_DEFINE_CLASS(KOT_Editable_Master, KOT_Graphic_Master, {}, {})
ZQ_DEFINE_CLASS(KOT_Image_Hit_Object, KOT_Graphic_Bounds_Part, {}, {})
ZQ_DEFINE_CLASS(KOT_Action_Pair, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Bounds_Draw_Pair, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Edit_Object_S, KOT_Edit_Object, {}, {})
ZQ_DEFINE_CLASS(KOT_Local_Client_Traits, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Flag_Holder_Variant, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Model_Helper, ZQ_Root, {}, {})

namespace {

// The lookup takes a length without the terminating zero: sizeof gives 17 here, so 16 is passed.
constexpr char k_light_error_editor[] = "HKE_Error_Editor";

std::once_flag light_keys_once;
KOF_String_List *light_key_table = nullptr;

// The order of the records is a contract: encoding and decoding fetch the keys by position, 0 for
// target_placeholder and 1 for action. A new key goes at the end, and the count passed along has
// to grow with it.
KOF_String_List *light_keys() {
  std::call_once(light_keys_once, [] {
    const KOF_C_String records[] = {kot_key_record("target_placeholder"), kot_key_record("action")};
    light_key_table = KOF_string_list_from_records(records, 2);
  });
  return light_key_table;
}

std::once_flag light_editor_once;
std::atomic<ZQ_Class *> light_error_editor_class{nullptr};

// The error editor's class, looked up once: in run mode 2 only.
void light_resolve_error_editor(int32_t run_mode) {
  // The first call settles the result for the whole process. If it comes in a mode other than 2,
  // the once-flag is used up and the class stays null.
  std::call_once(light_editor_once, [run_mode] {
    if (run_mode == 2)
      light_error_editor_class = KOT_editor_class_named(k_light_error_editor, sizeof k_light_error_editor - 1);
  });
}

// Does the lookup itself, so callers need not have made a light graphic before. The mode is tested
// again on return, which hides a class already found if the mode is no longer 2.
ZQ_Class *light_error_editor() {
  light_resolve_error_editor(KOT_run_mode());
  return KOT_run_mode() == 2 ? light_error_editor_class.load() : nullptr;
}

}  // namespace

extern "C" void KOT_light_graphics_class_setup(int32_t command) {
  if (command == 1) light_keys();
}

// ---- KOT_Graphic_With_Editor ----

KOT_Graphic_With_Editor *KOT_Graphic_With_Editor::KOT_init_with_master(ZQ_Root *value) {
  // The error editor is looked up at the first light graphic, not at
  // start-up: a process without the editor library logs nothing until then.
  light_resolve_error_editor(KOT_run_mode());
  KOT_Graphic_Edit::KOT_init_with_master(value);
  error_kind = KOT_LIGHT_ERROR_UNSPECIFIED;
  return this;
}

void KOT_Graphic_With_Editor::HK_draw_in_context(ZQ_Root *) {}

ZQ_Class *KOT_Graphic_With_Editor::get_KOT_error_editor_class() { return light_error_editor(); }

ZQ_Root *KOT_Graphic_With_Editor::KOT_editor_for_inspector(ZQ_Root *inspector) {
  ZQ_Class *cls = light_error_editor();
  // Without a class there is nothing to ask for, so the inspector is not even queried for its
  // facility.
  if (!cls || !inspector) return nullptr;
  ZQ_Root *facility = nullptr;
  if (auto *controller = dynamic_cast<KOT_Inspector_Interface *>(inspector))
    facility = controller->get_KOT_user_facility();
  else
    KOT_send_for(inspector, "get_KOT_user_facility", '@', &facility);
  if (!facility) return nullptr;
  const ZQ_Method_Entry *entry =
      facility->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("KOT_editor_of_class:for_object:"));
  // The call passes untyped pointers, so the signature is checked first: two arguments and an
  // object result. Any other shape would make the callee read or write the wrong kind of storage.
  if (!entry || entry->argument_count() != 2 || entry->result_type() != '@') return nullptr;
  // The array holds the addresses of the arguments, not the arguments themselves; both locals must
  // outlive the call.
  void *args[2] = {&cls, &inspector};
  ZQ_Root *editor = nullptr;
  entry->invoke(facility, args, &editor);
  return editor;
}

uint8_t KOT_Graphic_With_Editor::KOT_show_in_inspector(ZQ_Root *inspector) {
  if (!inspector) return 0;
  if (auto *controller = dynamic_cast<KOT_Inspector_Interface *>(inspector))
    return controller->KOT_inspect(master) ? 1 : 0;
  const ZQ_Method_Entry *entry = inspector->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("KOT_inspect:"));
  if (!entry || entry->argument_count() != 1) return 0;
  void *args[1] = {&master};
  // An 'I' result needs four bytes of storage and is folded to 0 or 1. Plain narrowing to uint8_t
  // would turn an answer of 256 into 0, that is, into a refusal.
  if (entry->result_type() == 'I') {
    uint32_t answer = 0;
    entry->invoke(inspector, args, &answer);
    return answer ? 1 : 0;
  }
  // A 'C' result already has the return type's width and is handed back unchanged. A method with
  // any other result type is not called, and the answer is 0.
  if (entry->result_type() == 'C') {
    uint8_t answer = 0;
    entry->invoke(inspector, args, &answer);
    return answer;
  }
  return 0;
}

void KOT_Graphic_With_Editor::KOT_update_editor() {
  ZQ_Class *cls = light_error_editor();
  if (!cls) return;
  ZQ_Root *facility = nullptr;
  // The facility is asked of the master by name, so the master need not be a KOT_Editable_Master.
  // It starts as null and is passed on as null if no answer is stored.
  KOT_send_for(master, "get_KOT_user_facility", '@', &facility);
  KOT_detach_editors_of_editor_class(cls, master, facility);
}

// ---- KOT_Editable_Master ----

void KOT_Editable_Master::make_light_parts() {
  // Both parts take this object as their master, so the master's own initialisation has to come
  // first, as in both initialisers below.
  auto *bounds = (new KOT_Graphic_Bounds_Part)->KOT_init_with_master(this);
  auto *edit = (new KOT_Graphic_With_Editor)->KOT_init_with_master(this);
  bounds->set_KOT_is_owned(1);
  edit->set_KOT_is_owned(1);
  set_KOT_bounds_part(bounds);
  set_KOT_edit_part(edit);
}

KOT_Editable_Master *KOT_Editable_Master::KOT_init_with_user_facility(ZQ_Root *facility) {
  KOT_Graphic_Master::KOF_init();
  user_facility = facility;
  make_light_parts();
  return this;
}

KOT_Graphic_Master *KOT_Editable_Master::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  // When the base refuses the owner, no parts are made. This path does not set user_facility,
  // which is null on a new object.
  if (!KOT_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  make_light_parts();
  return this;
}

// ---- Action and bounds-draw pairs ----

KOT_Action_Pair *KOT_Action_Pair::KOT_init_with_master(ZQ_Root *value) {
  ZQ_Root::KOF_init();
  master = value;
  target = nullptr;
  action = nullptr;
  return this;
}

void KOT_Action_Pair::HK_draw_in_context(ZQ_Root *context) {
  // A pair draws nothing until both target and action are set, which is its state right after
  // initialisation.
  if (!target || !action) return;
  target->KOF_perform_selector_with_object(action, context);
}

KOT_Bounds_Draw_Pair *KOT_Bounds_Draw_Pair::KOT_init_with_target_action_rect(ZQ_Root *target, ZQ_Selector action,
                                                                             KOT_Rectangle rectangle) {
  ZQ_Root::KOF_init();
  // Parts from an earlier initialisation are let go before the fields are overwritten; otherwise a
  // second call would leak them.
  ZQ_RELEASE(bounds_part);
  ZQ_RELEASE(draw_part);
  // The initialiser is inherited and returns the base type; the cast holds because the object was
  // created as a KOT_Image_Hit_Object on this very line.
  bounds_part = static_cast<KOT_Image_Hit_Object *>((new KOT_Image_Hit_Object)->KOT_init_with_master(this));
  draw_part = (new KOT_Action_Pair)->KOT_init_with_master(this);
  KOT_Bounds_Record *record = bounds_part->get_KOT_bounds_record();
  record->reference = record->graphic = record->hit = record->indicator = rectangle;
  // The target is kept without a reference, so the caller must keep it alive for as long as the
  // pair may draw.
  draw_part->set_KOT_action_target(target);
  draw_part->set_KOT_action_selector(action);
  return this;
}

KOT_Bounds_Draw_Pair::~KOT_Bounds_Draw_Pair() {
  ZQ_RELEASE(bounds_part);
  ZQ_RELEASE(draw_part);
}

// ---- KOT_Edit_Object_S ----

KOF_String_List *KOT_Edit_Object_S::get_KOF_key_table() { return light_keys(); }

KOT_Edit_Object_S *KOT_Edit_Object_S::KOT_init_with_master(ZQ_Root *value) {
  light_keys();
  KOT_Edit_Object::KOT_init_with_master(value);
  edit_target = nullptr;
  edit_action = nullptr;
  return this;
}

void KOT_Edit_Object_S::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Edit_Object::KOF_encode_with_coder(coder);
  // The target is never archived; its place holds 0.
  if (KOT_Dictionary_Coder *dictionary = kot_dictionary_coder(coder))
    dictionary->KOT_encode_hex_unsigned_long_for_key(0, kot_key_at(light_keys(), 0));
  // Written for any coder, whereas the placeholder above goes only to a dictionary coder. Readers
  // therefore cannot count on finding the placeholder.
  coder->KOF_encode_selector_for_key(edit_action, kot_key_at(light_keys(), 1));
}

void KOT_Edit_Object_S::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Edit_Object::KOF_decode_values_from_coder(coder);
  uint32_t status = 0;
  // Only the action is read back; edit_target keeps its value and has to be set again by whoever
  // owns the decoded object.
  edit_action = coder->KOF_decode_selector_for_key_status(edit_action, kot_key_at(light_keys(), 1), &status);
}

// ---- KOT_Model_Helper ----

KOT_Model_Helper *KOT_Model_Helper::KOF_init() {
  ZQ_Root::KOF_init();
  layout_page_rectangle = layout_view_rectangle = KOT_Rectangle{{0, 0}, {100, 100}};
  document = nullptr;
  return this;
}

KOT_Model_Helper *KOT_Model_Helper::KOT_init_with_document(ZQ_Root *value) {
  // Calls the root initialiser rather than this class's KOF_init, so the boxes start at zero and
  // not at 100 by 100.
  ZQ_Root::KOF_init();
  layout_page_rectangle = layout_view_rectangle = KOT_Rectangle{};
  document = value;
  return this;
}
