/*
 * Keeps a graphic's name and description as entries of one identifier-keyed table. The identifiers
 * come from the view services at each call, so without a view the setters change nothing and the
 * getters answer nil. The table is made on the first store and released when a removal or a decode
 * step leaves it empty, so name_table can become null in either case. Names are stored as strings
 * interned in the view's graphic-name table, which lets two names be compared by index, while a
 * description gets a string of its own.
 */
#include "toolkit/model/parts/kot_graphic_name_part.h"

#include "foundation/tables/kof_name_table.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_key_name_manager.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_part_interfaces.h"

#include <mutex>

namespace {

// The class set-up, the initialiser and the key-table getter may call keys() in any order: the
// first call builds the list and later ones get the same pointer.
std::once_flag class_once;
KOF_String_List *key_table = nullptr;

KOF_String_List *keys() {
  std::call_once(class_once, [] {
    const KOF_C_String records[] = {kot_key_record("name_part")};
    key_table = KOF_string_list_from_records(records, 1);
  });
  return key_table;
}

// A null table, one without an object array and one of length 0 all count as empty.
bool table_is_empty(KOT_Key_Name_Manager *t) { return !t || !t->objects || t->objects->length == 0; }

}  // namespace

extern "C" void KOT_graphic_name_part_class_setup(int32_t mode) {
  if (mode == 1) keys();
}

ZQ_DEFINE_CLASS(KOT_Graphic_Name_Part, KOT_Edit_Object, {}, {})

KOF_String_List *KOT_Graphic_Name_Part::get_KOF_key_table() { return keys(); }

KOT_Graphic_Name_Part *KOT_Graphic_Name_Part::KOT_init_with_master(ZQ_Root *value) {
  keys();
  KOT_Edit_Object::KOT_init_with_master(value);
  return this;
}

KOT_Key_Name_Manager *KOT_Graphic_Name_Part::table_for_storing() {
  // The identifier table is bound only when the name table is made. A later call returns the same
  // table without looking at the view again.
  if (!name_table) {
    name_table = (new KOT_Key_Name_Manager)->KOF_init();
    KOT_Widget_Interface *view = KOT_widget_services();
    name_table->set_KOT_identifier_table(view ? view->get_KOT_key_name_table() : nullptr);
  }
  return name_table;
}

void KOT_Graphic_Name_Part::remove_entry(uint32_t identifier) {
  if (!name_table) return;
  name_table->KOT_remove_object_for_identifier(identifier);
  // Releasing leaves the field null, the state that table_for_storing and the getters test for.
  if (table_is_empty(name_table)) ZQ_RELEASE(name_table);
}

KOF_Widestring *KOT_Graphic_Name_Part::get_KOT_widget_name() {
  KOT_Widget_Interface *view = name_table ? KOT_widget_services() : nullptr;
  return view ? name_table->KOT_widestring_for_identifier(view->get_KOT_widget_name_key()) : nullptr;
}

void KOT_Graphic_Name_Part::set_KOT_widget_name(KOF_Widestring *name) {
  KOT_Widget_Interface *view = KOT_widget_services();
  if (!view) return;
  if (!name || name->length == 0) return remove_entry(view->get_KOT_widget_name_key());
  KOF_Name_Table *names = view->get_KOT_graphic_name_table();
  // When the view has no graphic-name table or interning fails, the method returns before storing
  // and the former name stays.
  KOF_Widestring *interned = names ? names->KOF_intern_name(name) : nullptr;
  if (!interned) return;
  table_for_storing()->KOT_set_borrowed_object_for_identifier(interned, view->get_KOT_widget_name_key());
}

// The caller passes a string that is already interned in the view's graphic-name table; nothing is
// interned, and null or empty does not remove the name here.
void KOT_Graphic_Name_Part::KOT_set_interned_widget_name(KOF_Widestring *name) {
  KOT_Widget_Interface *view = KOT_widget_services();
  if (!view) return;
  table_for_storing()->KOT_set_borrowed_object_for_identifier(name, view->get_KOT_widget_name_key());
}

void KOT_Graphic_Name_Part::KOT_remove_widget_name() {
  if (KOT_Widget_Interface *view = KOT_widget_services()) remove_entry(view->get_KOT_widget_name_key());
}

KOF_Widestring *KOT_Graphic_Name_Part::get_HK_name() {
  KOT_Widget_Interface *view = name_table ? KOT_widget_services() : nullptr;
  return view ? name_table->KOT_widestring_for_identifier(view->get_KOT_widget_description_key())
              : nullptr;
}

void KOT_Graphic_Name_Part::set_KOT_widget_description(KOF_Widestring *text) {
  KOT_Widget_Interface *view = KOT_widget_services();
  if (!view) return;
  uint32_t identifier = view->get_KOT_widget_description_key();
  if (!text || text->length == 0) return remove_entry(identifier);
  KOF_Widestring *entry = name_table ? name_table->KOT_widestring_for_identifier(identifier) : nullptr;
  // An entry that is a link is not edited in place; it is replaced below by an owned copy under
  // the same identifier. Any other entry keeps its object and only its characters change.
  if (entry && !entry->KOF_is_link()) {
    entry->KOF_widestring_copy_from(text);
    return;
  }
  KOF_Widestring *copy = (new KOF_Widestring)->KOF_widestring_init_with_copy_of(text);
  table_for_storing()->KOT_set_object_for_identifier(copy, identifier);
}

ZQ_Root *KOT_Graphic_Name_Part::HK_graphic_named(KOF_Widestring *name) {
  KOT_Widget_Interface *view = KOT_widget_services();
  KOF_Widestring *own = get_KOT_widget_name();
  if (!view || !own || !name) return nullptr;
  KOF_Name_Table *names = view->get_KOT_graphic_name_table();
  if (!names) return nullptr;
  // Both names go through the same table, so equal names get equal indexes: 7 and 7 answer the
  // master, 7 and 9 answer nil. A name that cannot be interned matches nothing.
  KOF_Widestring *a = names->KOF_intern_name(own);
  KOF_Widestring *b = names->KOF_intern_name(name);
  return a && b && a->table_index == b->table_index ? master : nullptr;
}

void KOT_Graphic_Name_Part::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  // The base's decode must come first because it fills name_table. If there is then no table, view
  // or graphic-name table, the decoded entries stay as they are.
  KOT_Edit_Object::KOF_decode_values_from_coder(coder);
  KOT_Widget_Interface *view = name_table ? KOT_widget_services() : nullptr;
  KOF_Name_Table *names = view ? view->get_KOT_graphic_name_table() : nullptr;
  if (!names) return;
  const uint32_t identifiers[] = {
      view->get_KOT_standard_class_name_key(), view->get_KOT_preferred_class_name_key(),
      view->get_KOT_widget_standard_class_name_key(), view->get_KOT_widget_preferred_class_name_key(),
      view->get_KOT_widget_name_key()};
  // The description's identifier is not in the list, so that text is not interned. A step may
  // leave the table empty, and it is then released: if this happens at the second identifier, the
  // third round finds name_table null and ends the loop.
  for (uint32_t identifier : identifiers) {
    if (!name_table) break;
    name_table->KOT_intern_value_for_identifier_in_table(identifier, names);
    if (table_is_empty(name_table)) ZQ_RELEASE(name_table);
  }
}
