/*
 * Shows the name table of one part of a graphic as lines of text and turns edited lines back into
 * that table. Attaching to a graphic, or picking another part in the pop-up, sets the borrowed
 * dictionary pointer; a refresh then encodes it with the long-lived text coder and hands the
 * string to the lines table behind the page's data table. Applying runs the other way: the lines
 * are joined and decoded by short-lived coders under a class filter, first as a trial and then
 * into the real dictionary. The lines table is made while the tabs are built, so until then there
 * is nothing to show or apply.
 */
#include "editors/shapes/hke_dictionary_editor.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_label_editor.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/public/zqpublic_data_table.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tables/kof_name_table.h"
#include "toolkit/coding/kot_decoded_class_filter.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_key_name_manager.h"
#include "toolkit/coding/kot_notice_record.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_edit_object.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_part_interfaces.h"

#include <cstring>
#include <string>

ZQ_DEFINE_CLASS(HKE_Dictionary_Editor, HKE_Graphic_Editor, {}, {})

namespace {

// The options of the tab's coder: the facility's text options, closed to
// classes off the decodable list.
KOT_Encoding_Options_Record hke_dictionary_options(ZQ_Root *facility, bool silent) {
  // These defaults stand only when the facility is of another type or has no text options of its
  // own.
  KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_TEXT);
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  if (auto *own = user ? dynamic_cast<KOT_Encoding_Options *>(user->get_KOT_encoding_options()) : nullptr)
    options = *own->get_KOT_text_options();
  // The two types are set after the facility's record has been copied in, since that copy replaces
  // the whole record and would undo them.
  options.encoding_type = KOT_ENCODING_TYPE_TEXT;
  options.security_type = KOT_SECURITY_TYPE_CLOSED;
  // The flag is only ever raised here; with silent false, whatever the facility's options say is
  // kept.
  if (silent) options.does_keep_silent = 1;
  return options;
}

ZQPUBLIC_DataTable *hke_dictionary_table(ZQ_Root *outlet) { return dynamic_cast<ZQPUBLIC_DataTable *>(outlet); }

// What the root of a read archive names: 0 no class, 1 the dictionary
// class, 2 any other class (a class key or a preferred class key).
uint32_t hke_dictionary_root_class(KOT_Dictionary_Coder *coder) {
  // A null coder, or one without key or value lists, counts as naming no class.
  if (!coder || !coder->keys || !coder->values) return 0;
  const std::string wanted = KOT_Key_Name_Manager::KOF_class_record()->name;
  uint32_t named = 0;
  // The shorter of the two lists bounds the walk, so a key without a matching value is never
  // looked up.
  for (uint32_t i = 0; i < coder->keys->length && i < coder->values->length; ++i) {
    KOF_String *key = coder->keys->elements[i];
    if (!key) continue;
    const std::string k(key->characters, key->length);
    KOF_String *class_key = KOT_archive_class_key(), *preferred_key = KOT_archive_preferred_class_key();
    // Lengths are passed explicitly, so the comparison covers the whole string. A key is skipped
    // unless it equals one of the two class keys; either of them may be null.
    if ((!class_key || k != std::string(class_key->characters, class_key->length)) &&
        (!preferred_key || k != std::string(preferred_key->characters, preferred_key->length)))
      continue;
    KOF_String *value = coder->values->elements[i];
    // The first mismatch decides: a class key with the right name followed by a preferred class
    // key with another name still gives 2. A class key with a null value also counts as another
    // class.
    if (!value || std::string(value->characters, value->length) != wanted) return 2;
    named = 1;
  }
  return named;
}

void hke_dictionary_print(const char *text) {
  ZQ_Ref<KOF_String> line(KOF_new_string(text));
  KOF_Console::get_KOF_shared_console()->KOF_print_string(line.get());
}

}  // namespace

// Must equal the number of entries in the array below, because the pair is handed to the filter as
// pointer and length.
uint32_t HKE_dictionary_decodable_class_count() { return 7; }

ZQ_Class *const *HKE_dictionary_decodable_classes() {
  // Built on the first call and kept for the life of the program, so the returned pointer stays
  // valid after the call.
  static ZQ_Class *const classes[] = {
      KOT_Key_Name_Manager::KOF_class_record(), KOF_Widestring_List::KOF_class_record(),
      KOF_Unsigned_Array::KOF_class_record(),   KOF_Object_Array::KOF_class_record(),
      KOF_String::KOF_class_record(),           KOF_Widestring::KOF_class_record(),
      KOT_Notice_Record::KOF_class_record(),  // the coder's own note on every archive
  };
  return classes;
}

// ---- Class answers and set-up ----

ZQ_Class *HKE_Dictionary_Editor::get_KOT_edited_class() { return HK_Graphic_Master::KOF_class_record(); }

KOF_String *HKE_Dictionary_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKB_Dictionary_Overview");
  return name;
}

HKE_Dictionary_Editor *HKE_Dictionary_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  // Starts on the name part. Attaching does not reset this, so a later choice carries over to the
  // next graphic.
  part_choice = 0;
  // This coder serves only to encode the dictionary for display. Applying makes its own coders, so
  // a failed decode leaves no state behind in this one.
  text_coder_of_lines = static_cast<KOT_Text_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)
          ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, hke_dictionary_options(facility, false)));
  return this;
}

HKE_Dictionary_Editor::~HKE_Dictionary_Editor() {
  // The pages' tables let go of the data released here (the pages go after).
  if (control_registry) control_registry->HKE_release_table_data();
  ZQ_RELEASE(text_coder_of_lines);
  ZQ_RELEASE(lines_table);
}

void HKE_Dictionary_Editor::HKE_bind_controls() {
  HKE_Graphic_Editor::HKE_bind_controls();
  KOT_Component_Registry *r = control_registry;
  HK_register_panel_outlet(r, "surrogate_type_pub", &surrogate_type_pub, "HKE_part_chosen:");
  HK_register_panel_outlet(r, "apply_dictionary_button", &apply_dictionary_button, "HKE_apply_dictionary:");
  HK_register_panel_outlet(r, "dictionary_table", &dictionary_table, nullptr);
  // These three get neither a member nor an action; HKE_bind_table_controls looks them up by name
  // and connects them to the table.
  for (const char *name :
       {"dictionary_table_vertical_slider", "dictionary_table_vertical_stepper", "dictionary_table_edit_menu_pub"})
    HK_register_panel_outlet(r, name, nullptr, nullptr);
}

void HKE_Dictionary_Editor::HKE_update_controls() {
  HKE_bind_table_controls();
  HKE_Graphic_Editor::HKE_update_controls();
}

void HKE_Dictionary_Editor::HKE_bind_table_controls() {
  HKE_Editor_Control_Registry *registry = control_registry;
  if (!registry) return;
  // The number beside each name is its length in characters, 16 for this one. Renaming a control
  // means changing both.
  ZQPUBLIC_DataTable *table = hke_dictionary_table(registry->KOI_component_named(KOF_C_String{"dictionary_table", 16}));
  if (!table) return;
  if (ZQ_Root *slider = registry->KOI_component_named(KOF_C_String{"dictionary_table_vertical_slider", 32}))
    table->set_HK_row_offset_slider(slider);
  if (ZQ_Root *stepper = registry->KOI_component_named(KOF_C_String{"dictionary_table_vertical_stepper", 33}))
    table->set_HK_row_offset_stepper(stepper);
  if (ZQ_Root *menu = registry->KOI_component_named(KOF_C_String{"dictionary_table_edit_menu_pub", 30}))
    table->set_HK_edit_menu(menu);
  // The table is given its data on each controls update. The pointer is still null if
  // HKE_build_tabs has not run.
  table->set_HK_table_data(lines_table);
}

void HKE_Dictionary_Editor::HKE_build_tabs() {
  if (tab_host) {
    auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
    ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
    // The bundle is set before the page is added and the tabs are installed. Without a user
    // facility the loader is null.
    tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
    ZQ_Ref<KOF_String> page(KOF_new_string(HKE_DICTIONARY_TEMPLATE_NAME));
    tab_host->HKE_add_tab_template_group_title_selector(page.get(), HKE_TAB_GROUP_SELF_SIZED, nullptr,
                                                        ZQ_SEL("HKE_show_single_template_tab"));
    tab_host->HKE_install_tabs();
  }
  // Made once and kept across later calls, even when there is no tab host; the destructor releases
  // it.
  if (!lines_table) {
    lines_table = static_cast<HKE_Text_Lines_Table *>((new HKE_Text_Lines_Table)->KOF_init());
    lines_table->set_HKE_editor(this);
    if (KOF_Widestring *title = lines_table->get_HKE_title_string()) title->KOF_set_from_utf8("Dictionary");
  }
}

KOF_Widestring_List *HKE_Dictionary_Editor::get_HKE_lines() {
  return lines_table ? lines_table->get_HKE_lines() : nullptr;
}

// ---- Attaching ----

ZQ_Root *HKE_Dictionary_Editor::HKE_chosen_part() {
  // Choice 0 and any number outside 1 to 4 fall to the name part, so an unexpected pop-up index
  // still gives a defined answer.
  switch (part_choice) {
    case 1: return draw_part;
    case 2: return source_part;
    case 3: return container_part;
    case 4: return edit_part;
    default: return name_part;
  }
}

void HKE_Dictionary_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  // The base class attaches first, because HKE_chosen_part reads the inherited part members for
  // the new graphic.
  HKE_Graphic_Editor::KOT_attach_to_graphic(object);
  auto *part = dynamic_cast<KOT_Edit_Object *>(HKE_chosen_part());
  // Borrowed from the part, so nothing is retained. It is null when the chosen part is absent, is
  // not an edit object or has no table.
  dictionary = part ? part->get_KOT_name_table() : nullptr;
}

void HKE_Dictionary_Editor::KOT_detach_from_graphic() {
  // An open cell is closed while the graphic is still attached, before the base class lets go of
  // it.
  if (ZQPUBLIC_DataTable *table = hke_dictionary_table(dictionary_table)) table->HK_end_cell_editing();
  HKE_Graphic_Editor::KOT_detach_from_graphic();
}

void HKE_Dictionary_Editor::KOT_release_edit_part() {
  if (ZQPUBLIC_DataTable *table = hke_dictionary_table(dictionary_table)) table->HK_end_cell_editing();
  HKE_Graphic_Editor::KOT_release_edit_part();
}

// ---- Showing ----

void HKE_Dictionary_Editor::HKE_show_single_template_tab() { HKE_refresh_dictionary_table(); }

void HKE_Dictionary_Editor::HKE_refresh_dictionary_table() {
  if (lines_table) {
    if (dictionary && text_coder_of_lines) {
      // The lines are rebuilt from the stored dictionary, so edits that were typed but not applied
      // are replaced.
      text_coder_of_lines->KOT_encode_root_object(dictionary);
      lines_table->HKE_set_lines_from_text(text_coder_of_lines->get_KOT_encoded_string());
    } else {
      lines_table->HK_clear_data(2);
    }
  }
  if (ZQPUBLIC_DataTable *table = hke_dictionary_table(dictionary_table)) {
    table->HK_update_table();
    table->HK_display_table();
  }
}

void HKE_Dictionary_Editor::HKE_part_chosen(ZQ_Root *sender) {
  const uint32_t item = HK_outlet_selected_index(sender);
  if (!sender || item == HK_NO_INDEX) return;
  // The pop-up's item index is used directly as the part choice, so the item order must match the
  // cases in HKE_chosen_part.
  part_choice = static_cast<int32_t>(item);
  auto *part = dynamic_cast<KOT_Edit_Object *>(HKE_chosen_part());
  dictionary = part ? part->get_KOT_name_table() : nullptr;
  HKE_refresh_dictionary_table();
}

// ---- Applying ----

void HKE_Dictionary_Editor::HKE_apply_dictionary(ZQ_Root *sender) {
  (void)sender;
  if (!lines_table) return;
  auto *part = dynamic_cast<KOT_Edit_Object *>(HKE_chosen_part());
  KOT_Widget_Interface *widget = part ? part->KOT_widget_services() : nullptr;
  // These keys go to each coder made below and, when a new dictionary arrives without an
  // identifier table, to that dictionary. They are null if any link of the chain is missing.
  KOF_Name_Table *keys = widget ? widget->get_KOT_key_name_table() : nullptr;
  ZQ_Ref<KOF_String> text(KOF_new_string(""));
  lines_table->HKE_copy_lines_into_text(text.get());
  // Only the dictionary and the values it holds may come out of the text.
  KOT_Decoded_Class_Filter scope(HKE_dictionary_decodable_classes(), HKE_dictionary_decodable_class_count());
  // Each pass gets a fresh coder, so nothing read in the probe or the trial carries over into the
  // final decode.
  auto new_coder = [&](bool silent) {
    ZQ_Ref<KOT_Text_Dictionary_Coder> coder(static_cast<KOT_Text_Dictionary_Coder *>(
        (new KOT_Text_Dictionary_Coder)
            ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr,
                                                         hke_dictionary_options(get_KOT_user_facility(), silent))));
    coder->set_KOT_coder_name_table(keys);
    return coder;
  };
  if (dictionary) {
    // A text that names another class, even one outside the scope (which
    // the coder would read as naming none), leaves the dictionary as it is.
    ZQ_Ref<KOT_Text_Dictionary_Coder> probe = new_coder(true);
    probe->KOT_read_archive(text.get());
    if (probe->parse_failed) return;  // nothing read, nothing changed
    // Answers 0 and 1 both go on: a text may leave the class out, but it may not name a different
    // one.
    if (hke_dictionary_root_class(probe.get()) == 2) {
      hke_dictionary_print(HKE_DICTIONARY_OTHER_CLASS);
      return;
    }
    // The whole text is decoded into a scratch dictionary first: only a
    // text that decodes completely there reaches the part's dictionary, so
    // a failing text leaves it untouched.
    ZQ_Ref<KOT_Key_Name_Manager> scratch(static_cast<KOT_Key_Name_Manager *>((new KOT_Key_Name_Manager)->KOF_init()));
    // The trial shares the real dictionary's identifier table, so keys are resolved against the
    // same names in both passes.
    scratch->set_KOT_identifier_table(dictionary->get_KOT_identifier_table());
    scratch->KOF_retain();  // the decode takes this reference
    ZQ_Root *answer = new_coder(true)->KOT_decode_root_object_from_string(scratch.get(), text.get());
    // Success means getting back the very object that was passed in. Any other answer, null
    // included, ends the apply before the real dictionary is touched.
    if (answer != scratch.get()) {
      hke_dictionary_print(HKE_DICTIONARY_OTHER_CLASS);
      if (answer) answer->KOF_release();
      return;
    }
    // Gives back the reference that came with the answer; the scratch object itself goes when its
    // ZQ_Ref leaves scope.
    answer->KOF_release();
    dictionary->KOF_retain();  // the decode takes this reference
    // The only pass over an existing dictionary that does not ask for silence, since the probe and
    // the trial have already accepted the text.
    ZQ_Root *decoded = new_coder(false)->KOT_decode_root_object_from_string(dictionary, text.get());
    if (decoded != dictionary) {
      hke_dictionary_print(HKE_DICTIONARY_OTHER_CLASS);
      if (decoded) decoded->KOF_release();
      return;
    }
    decoded->KOF_release();
  } else {
    // With no dictionary to fill, the decode makes a new object, and this method holds its
    // reference until it is released or handed to the part.
    ZQ_Root *answer = new_coder(false)->KOT_decode_root_object_from_string(nullptr, text.get());
    if (!answer) return;  // the part stays without a dictionary
    // The class has to match exactly: lists, arrays and strings are decodable as contents but
    // refused as the root, and so is a subclass.
    if (answer->get_KOF_class() != KOT_Key_Name_Manager::KOF_class_record()) {
      hke_dictionary_print(HKE_DICTIONARY_NOT_A_DICTIONARY);
      answer->KOF_release();
      return;
    }
    dictionary = static_cast<KOT_Key_Name_Manager *>(answer);
    if (!dictionary->get_KOT_identifier_table()) dictionary->set_KOT_identifier_table(keys);
    if (part) part->set_KOT_name_table(dictionary);  // the part owns it
  }
  // Reached only after a successful decode, as the failing paths have returned. An object that is
  // not a controls holder is marked through the selector if it answers to it. The table is not
  // refreshed, so the lines stay as typed.
  if (auto *document = dynamic_cast<KOT_Controls_Holder *>(edited_document)) document->KOTN_mark_changed();
  else if (edited_document && edited_document->KOF_responds_to_selector(ZQ_SEL("KOTN_mark_changed")))
    edited_document->KOF_perform_selector(ZQ_SEL("KOTN_mark_changed"));
}

extern "C" void HKE_dictionary_editor_class_setup(int32_t mode) { (void)mode; }
