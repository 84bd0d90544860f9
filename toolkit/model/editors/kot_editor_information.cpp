/*
 * Resolves editor class names to classes, and builds for each record the list of component editors
 * with the slots they fill. In run mode 2 the sorted name table is resolved once into two lists
 * that share its order, so a position found by name is also the position of the class. The two
 * look-up functions and the record initialiser read these file-wide lists; making a record
 * triggers the one-time set-up first. A record then looks its names up one by one, keeps names and
 * classes side by side, and hands the classes to slots by position according to its layout code.
 */
#include "toolkit/model/editors/kot_editor_information.h"

#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/base/kof_number_text.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Separate from registry_once because KOT_init_editor_information calls KOT_build_editor_registry
// from inside its own once block; with one shared guard the inner call would wait on itself.
KOT_Once information_once("KOT_Editor_Information");
std::once_flag registry_once;
KOF_String_List *registry_names;      // built in run mode 2 only
KOF_Pointer_Array *registry_classes;  // same order
KOF_Pointer_Array *published_classes;

// The name comes with its length and need not be zero-terminated; a null name is logged as an
// empty one.
void log_line(const char *prefix, const char *name, uint32_t length, const char *suffix) {
  std::string line(prefix);
  line.append(name ? name : "", name ? length : 0);
  line += suffix;
  ZQP_system_log(line.c_str());
}

// Copies the characters to get the terminating zero that the look-up by C string needs. The
// pointer must not be null.
ZQ_Class *class_named(const char *characters, uint32_t length) {
  return KOF_class_from_name(std::string(characters, length).c_str());
}

// The slots each layout fills, in list order.
const KOT_Editor_Slot k_basic[] = {KOT_SLOT_MAIN, KOT_SLOT_OVERVIEW, KOT_SLOT_FETCH, KOT_SLOT_NETWORK,
                                   KOT_SLOT_EXPERT, KOT_SLOT_PARSER, KOT_SLOT_HISTORY, KOT_SLOT_DICTIONARY,
                                   KOT_SLOT_EFFECTS};
// Position decides the slot, so reordering a list would bind classes to other slots. Here the
// third name goes to KOT_SLOT_VIEW_FETCH, while in k_basic the third goes to KOT_SLOT_FETCH.
const KOT_Editor_Slot k_page_view[] = {KOT_SLOT_MAIN, KOT_SLOT_OVERVIEW, KOT_SLOT_VIEW_FETCH, KOT_SLOT_MAGNIFIER,
                                       KOT_SLOT_METADATA, KOT_SLOT_ACCOUNT, KOT_SLOT_PRINT};
const KOT_Editor_Slot k_application[] = {KOT_SLOT_MAIN, KOT_SLOT_OVERVIEW, KOT_SLOT_START, KOT_SLOT_CONSOLE,
                                         KOT_SLOT_COPY_SERVICE, KOT_SLOT_MAIL, KOT_SLOT_SERVER};

// An unknown code, KOT_EDITOR_LAYOUT_LISTS_ONLY among them, gives an empty list, and the record
// then fills no slot.
std::vector<KOT_Editor_Slot> layout_slots(uint32_t layout) {
  std::vector<KOT_Editor_Slot> slots;
  switch (layout) {
    case KOT_EDITOR_LAYOUT_MAIN_ONLY: return {KOT_SLOT_MAIN};
    case KOT_EDITOR_LAYOUT_PAGE_VIEW: return {std::begin(k_page_view), std::end(k_page_view)};
    case KOT_EDITOR_LAYOUT_APPLICATION: return {std::begin(k_application), std::end(k_application)};
    case KOT_EDITOR_LAYOUT_BASIC: case KOT_EDITOR_LAYOUT_CURVE: case KOT_EDITOR_LAYOUT_GROUP:
    case KOT_EDITOR_LAYOUT_DATA_GRAPHIC: case KOT_EDITOR_LAYOUT_GRAPH:
      slots.assign(std::begin(k_basic), std::end(k_basic));
      break;
    default: return slots;
  }
  // Only the layouts built on the nine basic slots get this far. Their extras follow those nine,
  // so a curve record's caps class is its tenth name, and a group or graph record uses up to
  // thirteen.
  switch (layout) {
    case KOT_EDITOR_LAYOUT_CURVE: slots.push_back(KOT_SLOT_CAPS); break;
    case KOT_EDITOR_LAYOUT_GROUP:
      slots.insert(slots.end(), {KOT_SLOT_ALIGNMENT, KOT_SLOT_BAR_CHART_ARRANGER, KOT_SLOT_PIE_CHART_ARRANGER,
                                 KOT_SLOT_LEGEND_ARRANGER});
      break;
    case KOT_EDITOR_LAYOUT_DATA_GRAPHIC: slots.insert(slots.end(), {KOT_SLOT_POINT_TAGS, KOT_SLOT_DATA_ARRANGER}); break;
    case KOT_EDITOR_LAYOUT_GRAPH:
      slots.insert(slots.end(), {KOT_SLOT_GRAPH_GRAPHIC, KOT_SLOT_GRAPH_LABEL, KOT_SLOT_GRAPH_LABEL_MAP,
                                 KOT_SLOT_AUTO_SCALER});
      break;
    default: break;
  }
  return slots;
}

}  // namespace

extern "C" {

void KOT_build_editor_registry(int32_t run_mode) {
  // Only an editing run builds it, once: an ask in another run mode (a
  // template written or a page rendered first) leaves it to the first
  // editing one.
  if (run_mode != 2) return;
  std::call_once(registry_once, [] {
    registry_names = (new KOF_String_List)->KOF_init_with_capacity(KOT_editor_name_count);
    registry_classes = (new KOF_Pointer_Array)->KOF_init_with_capacity(KOT_editor_name_count);
    KOF_String *scratch = (new KOF_String)->KOF_init_with_capacity(128);
    for (uint32_t i = 0; i < KOT_editor_name_count; ++i) {
      const KOF_C_String &entry = KOT_editor_name_table[i];
      scratch->KOF_copy_characters_length(entry.char_c_array, entry.length);
      registry_names->KOF_string_list_append_element(scratch);
      // A class that is not loaded is appended as nil rather than skipped, because the look-ups
      // rely on equal positions in the name table, registry_names and registry_classes.
      KOF_pointer_array_append(registry_classes, class_named(entry.char_c_array, entry.length));
    }
    scratch->KOF_release();
  });
}

void KOT_init_editor_information(int32_t command, int32_t run_mode) {
  // Acts once, on the first call with command 1, whatever its run mode: an
  // editing run builds and publishes the registry; any other run publishes
  // none, and a later call in run mode 2 no longer builds one.
  if (command != 1) return;
  // Publishing is a separate step from building: a direct call to KOT_build_editor_registry in run
  // mode 2 fills the registry lists but leaves published_classes as it is.
  KOT_run_once(information_once, [run_mode] {
    if (run_mode == 2) KOT_build_editor_registry(run_mode);
    published_classes = run_mode == 2 ? registry_classes : nullptr;
  });
}

// Shares the once guard with KOT_init_editor_information, so whichever of the two is called first
// with command 1 settles the outcome for both.
void KOT_init_editor_registry(int32_t command, int32_t run_mode) { KOT_init_editor_information(command, run_mode); }

// Strict look-up: a missing registry, a null name, a name outside the table and a table name with
// a nil class all end in the log line and nil. It never tries the class by name directly, as
// KOT_editor_class_for_name does.
ZQ_Class *KOT_editor_class_named(const char *characters, uint32_t length) {
  if (registry_classes && characters) {
    // The position in the name table serves directly as the index into registry_classes, which was
    // filled in table order.
    const int32_t found = KOF_sorted_name_table_find(characters, length, KOT_editor_name_count, KOT_editor_name_table);
    if (found >= 0 && registry_classes->elements[found])
      return static_cast<ZQ_Class *>(registry_classes->elements[found]);
  }
  log_line("Promiscuous editor entry (", characters, length, ") denied");
  return nullptr;
}

// A null name answers nil without a log line. A name the registry holds with a nil class falls
// through to the direct look-up, so a class loaded after the registry was built can still be found
// here.
ZQ_Class *KOT_editor_class_for_name(KOF_String *name) {
  if (!name) return nullptr;
  if (registry_names) {
    const uint32_t found = registry_names->KOF_string_list_ordered_find(name);
    if (found != KOF_NOT_FOUND && found < registry_classes->length && registry_classes->elements[found])
      return static_cast<ZQ_Class *>(registry_classes->elements[found]);
  }
  ZQ_Class *cls = class_named(name->characters, name->length);
  log_line(cls ? "Promiscuous editor class: " : "Nonexistent editor class: ", name->characters, name->length, "");
  return cls;
}

KOF_String_List *KOT_editor_registry_names(void) { return registry_names; }

}  // extern "C"

// Indexed by KOT_Editor_Slot, so the order must follow that enum exactly: KOT_SLOT_CAPS is 9 and
// the tenth entry is caps_editor_class. A new slot needs its entry at the same place in both; with
// too few entries the last ones would be null member pointers, which KOT_slot and the initialiser
// would then use.
ZQ_Class *KOT_Editor_Information::*const KOT_Editor_Information::KOT_slot_fields[KOT_EDITOR_SLOT_COUNT] = {
    &KOT_Editor_Information::main_editor_class,
    &KOT_Editor_Information::overview_editor_class,
    &KOT_Editor_Information::fetch_editor_class,
    &KOT_Editor_Information::network_editor_class,
    &KOT_Editor_Information::expert_editor_class,
    &KOT_Editor_Information::parser_editor_class,
    &KOT_Editor_Information::history_editor_class,
    &KOT_Editor_Information::dictionary_editor_class,
    &KOT_Editor_Information::effects_editor_class,
    &KOT_Editor_Information::caps_editor_class,
    &KOT_Editor_Information::alignment_editor_class,
    &KOT_Editor_Information::bar_chart_arranger_editor_class,
    &KOT_Editor_Information::pie_chart_arranger_editor_class,
    &KOT_Editor_Information::legend_arranger_editor_class,
    &KOT_Editor_Information::point_tags_editor_class,
    &KOT_Editor_Information::data_arranger_editor_class,
    &KOT_Editor_Information::graph_graphic_editor_class,
    &KOT_Editor_Information::graph_label_editor_class,
    &KOT_Editor_Information::graph_label_map_editor_class,
    &KOT_Editor_Information::auto_scaler_editor_class,
    &KOT_Editor_Information::view_fetch_editor_class,
    &KOT_Editor_Information::magnifier_editor_class,
    &KOT_Editor_Information::metadata_editor_class,
    &KOT_Editor_Information::account_editor_class,
    &KOT_Editor_Information::print_editor_class,
    &KOT_Editor_Information::start_editor_class,
    &KOT_Editor_Information::console_editor_class,
    &KOT_Editor_Information::copy_service_editor_class,
    &KOT_Editor_Information::mail_editor_class,
    &KOT_Editor_Information::server_editor_class,
};

ZQ_DEFINE_CLASS(KOT_Editor_Information, ZQ_Root, {}, {})

KOF_Pointer_Array *KOT_Editor_Information::get_KOT_registry_classes() { return published_classes; }

// The first record made may be what builds the registry, so the run mode at that moment counts
// unless the set-up has already run.
KOT_Editor_Information *KOT_Editor_Information::KOF_init() {
  ZQ_Root::KOF_init();
  KOT_init_editor_information(1, KOT_run_mode());
  return this;
}

KOT_Editor_Information *KOT_Editor_Information::KOT_init_with_count_class_names_bundle_name_layout(
    uint32_t count, const KOF_C_String *class_names, KOF_C_String bundle, uint32_t layout) {
  KOT_Editor_Information::KOF_init();
  ZQ_RELEASE(bundle_name);
  bundle_name = (new KOF_String)->KOF_init_with_capacity(bundle.length + 1);
  if (bundle.char_c_array) bundle_name->KOF_copy_characters_length(bundle.char_c_array, bundle.length);
  // Cleared ahead of the early return below, so a record made without a registry has its bundle
  // name but answers nil for each slot.
  for (ZQ_Class *KOT_Editor_Information::*slot : KOT_slot_fields) this->*slot = nullptr;
  ZQ_RELEASE(component_class_names);
  ZQ_RELEASE(component_classes);
  if (!registry_names) return this;
  // A null name array counts as empty: both lists are still created, with nothing in them.
  if (!class_names) count = 0;
  component_class_names = (new KOF_String_List)->KOF_init_with_capacity(count);
  component_classes = (new KOF_Pointer_Array)->KOF_init_with_capacity(count);
  KOF_String *scratch = (new KOF_String)->KOF_init_with_capacity(128);
  for (uint32_t i = 0; i < count; ++i) {
    const KOF_C_String &entry = class_names[i];
    ZQ_Class *cls = nullptr;
    scratch->KOF_copy_characters_length(entry.char_c_array ? entry.char_c_array : "", entry.char_c_array ? entry.length : 0);
    // An empty or null entry skips look-up and logging but is still appended below with a nil
    // class, so the names after it keep their positions and slots.
    if (scratch->length) {
      const uint32_t found = registry_names->KOF_string_list_ordered_find(scratch);
      // A registered name whose class was nil when the registry was built stays nil here, with no
      // log line; only names outside the registry are looked up directly.
      if (found != KOF_NOT_FOUND && found < registry_classes->length) {
        cls = static_cast<ZQ_Class *>(registry_classes->elements[found]);
      } else {
        cls = class_named(scratch->characters, scratch->length);
        log_line(cls ? "Promiscuous editor class: " : "Nonexistent editor class: ", scratch->characters,
                 scratch->length, "");
      }
    }
    component_class_names->KOF_string_list_append_element(scratch);
    KOF_pointer_array_append(component_classes, cls);
  }
  scratch->KOF_release();
  // The layout's slots take the entries by position; slots past the list
  // given stay nil.
  const std::vector<KOT_Editor_Slot> wanted = layout_slots(layout);
  // Both bounds matter. Three names with the basic layout fill main, overview and fetch and leave
  // the other six nil; four names with the main-only layout fill main, and the other three stay
  // only in the lists. Indexing by k is valid because the loop above appended exactly one class
  // per name.
  for (size_t k = 0; k < wanted.size() && k < count; ++k)
    this->*KOT_slot_fields[wanted[k]] = static_cast<ZQ_Class *>(component_classes->elements[k]);
  return this;
}

// Only the bundle name and the two lists are released; the slot fields merely point at classes.
KOT_Editor_Information::~KOT_Editor_Information() {
  ZQ_RELEASE(bundle_name);
  ZQ_RELEASE(component_class_names);
  ZQ_RELEASE(component_classes);
}
