/*
 * Keeps the inspector state of a view master, hands that master to an inspector, and archives
 * is_inspectable on top of the base class's values. Encoding and decoding share a key table that
 * is built once and read by position, so the record order is the link between them. The two editor
 * operations just report here and rely on a subclass for a real answer.
 */
#include "toolkit/model/view/kot_view_edit_part.h"

#include <mutex>

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "toolkit/model/editors/kot_editor.h"
#include "toolkit/model/internal/kot_part_support.h"

ZQ_DEFINE_CLASS(KOT_View_Edit_Part, KOT_Edit_Object, {}, {})

namespace {
std::once_flag view_edit_part_once;
KOF_String_List *view_edit_part_key_table = nullptr;

KOF_String_List *view_edit_part_keys() {
  std::call_once(view_edit_part_once, [] {
    const KOF_C_String records[] = {kot_key_record("is_inspectable")};
    view_edit_part_key_table = KOF_string_list_from_records(records, 1);
  });
  return view_edit_part_key_table;
}
}  // namespace

extern "C" void KOT_view_edit_part_class_setup(int32_t mode) {
  if (mode == 1) view_edit_part_keys();
}

KOF_String_List *KOT_View_Edit_Part::get_KOF_key_table() { return view_edit_part_keys(); }

// The plain fields go back to their defaults on each call, but an existing title object is kept,
// so a repeated call neither leaks nor empties it.
KOT_View_Edit_Part *KOT_View_Edit_Part::KOT_init_with_master(ZQ_Root *value) {
  view_edit_part_keys();
  KOT_Edit_Object::KOT_init_with_master(value);
  is_inspectable = 1;
  editor_variant = 0;
  attached_editor = nullptr;
  is_prototype = 0;
  inspector_page = 0;
  if (!prototypes_menu_title) prototypes_menu_title = (new KOF_Widestring)->KOF_init();
  return this;
}

KOT_View_Edit_Part::~KOT_View_Edit_Part() { ZQ_RELEASE(prototypes_menu_title); }

KOF_String *KOT_View_Edit_Part::HK_help_page() {
  static KOF_String *page = [] {
    auto *text = (new KOF_String)->KOF_init_with_capacity(32);
    // 23 is the character count without the terminator: 12 for the folder, 1 for the slash, 10 for
    // the file name. Change the number with the text.
    text->KOF_append_characters_length("Introduction/index.html", 23);
    return text;
  }();
  return page;
}

void KOT_View_Edit_Part::KOT_reset_inspector_page() { inspector_page = 0; }

uint8_t KOT_View_Edit_Part::KOT_show_in_inspector(ZQ_Root *inspector) {
  if (!is_inspectable || !inspector) return 0;
  if (auto *controller = dynamic_cast<KOT_Inspector_Interface *>(inspector))
    return controller->KOT_inspect(master) ? 1 : 0;
  // An inspector without the C++ interface is looked up by selector name instead.
  const ZQ_Method_Entry *entry =
      inspector->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("KOT_inspect:"));
  // The arguments go through untyped pointers, so the signature is checked first: exactly one
  // argument, and it must be an object.
  if (!entry || entry->argument_count() != 1 || entry->argument_type(0) != '@') return 0;
  // Holds the address of the argument, not the argument itself.
  void *args[1] = {&master};
  switch (entry->result_type()) {
    case 'C': {
      uint8_t answer = 0;
      entry->invoke(inspector, args, &answer);
      return answer;
    }
    // The answer buffer must be as wide as the method's result. Testing for nonzero also keeps an
    // answer of 256 true, where narrowing it to a byte would give 0.
    case 'I': {
      uint32_t answer = 0;
      entry->invoke(inspector, args, &answer);
      return answer ? 1 : 0;
    }
    // With another result type the method is not invoked at all.
    default:
      return 0;
  }
}

ZQ_Root *KOT_View_Edit_Part::KOT_editor_for_inspector(ZQ_Root *) {
  kot_report_overload(ZQ_SEL("KOT_editor_for_inspector:"), this, "This method always needs to be overloaded.");
  return nullptr;
}

void KOT_View_Edit_Part::KOT_update_editor() {
  kot_report_overload(ZQ_SEL("KOT_update_editor"), this, "Overload to specify editor class.");
}

void KOT_View_Edit_Part::HK_prototypes_menu_title(KOF_Widestring *title) {
  if (!title || !prototypes_menu_title) return;
  // Appends after whatever the title already holds.
  for (uint32_t i = 0; i < prototypes_menu_title->length; ++i)
    title->KOF_widestring_append_element(prototypes_menu_title->characters[i]);
}

void KOT_View_Edit_Part::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Edit_Object::KOF_encode_with_coder(coder);
  // The default 1 matches the initial value and the 1 passed when decoding; change all three
  // together.
  coder->KOF_encode_bool_for_key_default(is_inspectable, kot_key_at(view_edit_part_keys(), 0), 1);
}

void KOT_View_Edit_Part::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Edit_Object::KOF_decode_values_from_coder(coder);
  uint32_t status = 0;
  is_inspectable = coder->KOF_decode_bool_for_key_status(1, kot_key_at(view_edit_part_keys(), 0), &status);
}
