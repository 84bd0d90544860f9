/*
 * Turns a table of eleven class names into a record of resolved classes and builds graphics from
 * that record. Building a record stores the names, resolves them to classes and fills some gaps
 * with the classes held by defaults(). new_graphic then makes the master and has
 * HK_install_parts_in_basic_only fill it, while the attributes record and the public object are
 * attached by separate calls. Records made for a run mode are shared through one locked map that
 * lives as long as the process. A record that was decoded carries names but no classes, so it can
 * be written out again but makes no graphics.
 */
#include "engine/parts/hk_class_information.h"

#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_public_object_interface.h"
#include "engine/parts/hk_widget_controller.h"
#include "engine/parts/internal/hk_parts_support.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "script/session/kom_public_classes.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <tuple>
#include <string>

namespace {

// Archive keys, in their written order, and the slot each names (-1 the
// bundle).
const char *const k_key_names[] = {
    "bundle_name",          "master_class_name", "name_part_class_name", "source_class_name",
    "draw_class_name",      "container_class_name", "script_class_name", "edit_class_name",
    "control_class_name",   "bounds_class_name", "attributes_class_name", "public_class_name"};
// Runs parallel to k_key_names by position: entry 2 is 4, so "name_part_class_name" reads and
// writes names[4]. Both arrays must keep twelve entries, because the coder loops and the key table
// count to 12.
const int k_key_slots[] = {-1, 0, 4, 1, 2, 5, 6, 7, 8, 3, 9, 10};

// The classes a record falls back on, looked up by name once.
struct Defaults {
  ZQ_Class *bounds = nullptr;
  ZQ_Class *name_part = nullptr;
  ZQ_Class *container = nullptr;
  ZQ_Class *edit = nullptr;
  ZQ_Class *attributes = nullptr;
  // Serves both HK_ATTRIBUTES_STYLE and, in a newly built record, an attributes slot that has no
  // class.
  ZQ_Class *style_attributes = nullptr;
  ZQ_Class *image_bounds_attributes = nullptr;
  KOF_String_List *keys = nullptr;
};

// The coding and public-class tables are set up before the first name is looked up. Nothing called
// inside the lambda may come back to defaults(), since std::call_once does not allow re-entry on
// the same flag.
const Defaults &defaults() {
  static std::once_flag once;
  static Defaults d;
  std::call_once(once, [] {
    KOT_init_dictionary_coding(1);
    KOM_init_public_class_table(1);
    d.keys = hk_parts::make_key_table(k_key_names, 12);
    d.bounds = KOF_class_from_name("HK_Graphic_Bounds_Part");
    d.name_part = KOF_class_from_name("HK_Graphic_Name_Part");
    d.container = KOF_class_from_name("HK_Graphic_Container");
    d.edit = KOF_class_from_name("HK_Graphic_Edit");
    d.attributes = KOF_class_from_name("HK_Graphic_Attributes");
    d.style_attributes = KOF_class_from_name("HK_Graphic_Style_Attributes");
    d.image_bounds_attributes = KOF_class_from_name("HK_Image_Bounds_Attributes");
  });
  return d;
}

// The index is a position in k_key_names, 0 to 11, not a slot number, and it is not range-checked.
KOF_String *key(int i) { return defaults().keys->elements[i]; }

// The base class a slot's class must derive from, so that a name that
// resolves to an unrelated class is never used as a part.
ZQ_Class *required_base(uint32_t slot) {
  // The public class has no required base here; HK_attach_public_object tests the made object with
  // a cast instead. All slots other than these three hold parts and share the edit-object base.
  switch (slot) {
    case KOT_SLOT_MASTER: return KOT_Graphic_Master::KOF_class_record();
    case KOT_SLOT_ATTRIBUTES: return HK_Graphic_Attributes::KOF_class_record();
    case KOT_SLOT_PUBLIC_CLASS: return nullptr;
    default: return KOT_Edit_Object::KOF_class_record();
  }
}

// Null goes in and out unchanged, so a name that did not resolve and a name of the wrong kind look
// the same to the caller, and both can take a default.
ZQ_Class *checked(ZQ_Class *cls, uint32_t slot) {
  ZQ_Class *base = required_base(slot);
  if (cls && base && !cls->KOF_is_subclass_of_class(base)) return nullptr;
  return cls;
}

// The order parts are installed in; the basic ones first.
const uint32_t k_install_order[] = {KOT_SLOT_BOUNDS, KOT_SLOT_NAME,   KOT_SLOT_SOURCE, KOT_SLOT_DRAW,
                                    KOT_SLOT_CONTAINER, KOT_SLOT_SCRIPT, KOT_SLOT_EDIT, KOT_SLOT_CONTROL};
// Counts the leading entries of k_install_order that a basic graphic gets: bounds, name, source
// and draw. Reordering that array changes what basic graphics contain.
constexpr int k_basic_parts = 4;

}  // namespace

HK_Class_Information *HK_Class_Information::KOF_init() {
  // Has to come before any name is resolved, as it sets up the tables and the fallback classes.
  defaults();
  if (!KOT_Class_Information_Interface::KOF_init()) return nullptr;
  attributes_type = HK_ATTRIBUTES_FROM_RECORD;
  ZQ_RELEASE(bundle_name);
  for (KOF_String *&name : names) ZQ_RELEASE(name);
  for (ZQ_Class *&cls : classes) cls = nullptr;
  // Read once: a record never changes its mind about edit and control parts.
  makes_edit_parts = KOT_run_mode() != 0;
  makes_control_parts = KOT_control_part_mode() != 0;
  return this;
}

HK_Class_Information::~HK_Class_Information() {
  ZQ_RELEASE(bundle_name);
  for (KOF_String *&name : names) ZQ_RELEASE(name);
}

HK_Class_Information *HK_Class_Information::HK_init_with_count_class_names_bundle_length(
    int32_t count, const HK_Class_Name_Entry *table, const char *bundle, int32_t bundle_length) {
  if (!KOF_init()) return nullptr;
  // The record is still returned, not null, but it has no master class, so new_graphic gives null
  // for it.
  if (count != HK_CLASS_INFORMATION_COUNT || !table) {
    hk_parts::fix_algorithm(ZQ_SEL("HK_init_with_count:class_names:"), this,
                            "Class Information must have 11 elements.");
    const char *first = "";
    std::string first_name;
    if (table && count > 0 && table[0].characters && table[0].length > 0) {
      // An entry is characters plus a length, with no promise of a terminating zero, so it is
      // copied before being printed with %s.
      first_name.assign(table[0].characters, static_cast<size_t>(table[0].length));
      first = first_name.c_str();
    }
    KOF_console_printf("master class: %s\n", first);
    return this;
  }
  if (bundle && bundle_length > 0) {
    bundle_name = (new KOF_String)->KOF_init_link_to_c_string(
        KOF_C_String{bundle, static_cast<uint32_t>(bundle_length)});
  }
  for (uint32_t slot = 0; slot < static_cast<uint32_t>(HK_CLASS_INFORMATION_COUNT); ++slot) {
    const HK_Class_Name_Entry &entry = table[slot];
    const bool given = entry.length > 0 && entry.characters;
    // Covers the master, source and draw slots. When one is left empty it still gets an empty
    // string as its name, so its key is written on encoding, whereas other empty slots stay null
    // and are left out.
    const bool required = slot <= KOT_SLOT_DRAW;
    if (!required && !given) continue;
    // With its switch off when the record is built, the edit entry is
    // neither named nor looked up, and the control entry is named but never
    // looked up (its name travels with the record): the record never makes
    // that part.
    const bool in_use = slot_in_use(slot);
    if (!in_use && !(slot == KOT_SLOT_CONTROL && given)) continue;
    names[slot] = given ? hk_parts::new_string(entry.characters, static_cast<uint32_t>(entry.length))
                        : hk_parts::new_string("", 0);
    if (!given || !in_use) continue;
    // Public classes are found in their own table by name; the other slots go through the
    // decodable classes.
    ZQ_Class *cls = slot == KOT_SLOT_PUBLIC_CLASS
                        ? KOM_public_class_named(names[slot])
                        : KOT_decodable_class_for_characters_tolerant(entry.characters,
                                                                      static_cast<uint32_t>(entry.length));
    classes[slot] = checked(cls, slot);
    // This default only replaces an edit name that was given but did not resolve or had the wrong
    // base. An empty edit entry has already been skipped above, so such a kind has no edit part.
    if (slot == KOT_SLOT_EDIT && !classes[slot]) classes[slot] = defaults().edit;
  }
  const Defaults &d = defaults();
  // These four slots end up with a default whether the entry was empty, unknown or rejected. The
  // stored names are not changed to match, so encoding writes what the table said. Master, source,
  // draw, script, control and public class have no default and may stay null.
  if (!classes[KOT_SLOT_BOUNDS]) classes[KOT_SLOT_BOUNDS] = d.bounds;
  if (!classes[KOT_SLOT_NAME]) classes[KOT_SLOT_NAME] = d.name_part;
  if (!classes[KOT_SLOT_CONTAINER]) classes[KOT_SLOT_CONTAINER] = d.container;
  if (!classes[KOT_SLOT_ATTRIBUTES]) classes[KOT_SLOT_ATTRIBUTES] = d.style_attributes;
  return this;
}

// The widget counts only for a graphic without a parent. It is set before the parts are installed,
// so it is already in place while they initialise.
KOT_Graphic_Master *HK_Class_Information::new_graphic(KOT_Graphic_Master *parent, ZQ_Root *widget,
                                                      uint8_t basic_only) {
  ZQ_Class *cls = classes[KOT_SLOT_MASTER];
  if (!cls) return nullptr;
  // Holds the new object until take() hands it to the caller, so the early return below does not
  // leak it.
  ZQ_Ref<ZQ_Root> made(cls->KOF_alloc());
  auto *master = dynamic_cast<KOT_Graphic_Master *>(made.get());
  if (!master || !master->KOT_init_with_owner_graphic(parent)) return nullptr;
  if (!parent) master->set_KOT_widget(widget);
  HK_install_parts_in_basic_only(master, basic_only);
  (void)made.take();
  return master;
}

KOT_Graphic_Master *HK_Class_Information::HK_new_graphic_with_parent(KOT_Graphic_Master *parent) {
  return new_graphic(parent, nullptr, 0);
}
KOT_Graphic_Master *HK_Class_Information::HK_new_graphic_with_widget(ZQ_Root *widget) {
  return new_graphic(nullptr, widget, 0);
}
KOT_Graphic_Master *HK_Class_Information::HK_new_basic_graphic_with_parent(KOT_Graphic_Master *parent) {
  return new_graphic(parent, nullptr, 1);
}
KOT_Graphic_Master *HK_Class_Information::HK_new_basic_graphic_with_widget(ZQ_Root *widget) {
  return new_graphic(nullptr, widget, 1);
}

void HK_Class_Information::HK_install_parts_in_basic_only(KOT_Graphic_Master *master, uint8_t basic_only) {
  if (!master) return;
  // Gives 4 for a basic graphic and all 8 entries otherwise.
  const int last = basic_only ? k_basic_parts : static_cast<int>(sizeof k_install_order / sizeof *k_install_order);
  for (int i = 0; i < last; ++i) {
    const uint32_t slot = k_install_order[i];
    ZQ_Class *cls = classes[slot];
    if (!cls || !slot_in_use(slot)) continue;
    ZQ_Ref<ZQ_Root> made(cls->KOF_alloc());
    auto *part = dynamic_cast<KOT_Edit_Object *>(made.get());
    // A part that cannot be made is passed over and the loop goes on, so a master may lack any of
    // its parts and callers have to test for them.
    if (!part || !part->KOT_init_with_master(master)) continue;
    // Ownership moves to the master only when it accepts the part; otherwise the reference
    // releases it at the end of the round.
    if (master->KOT_set_part_for_slot(slot, part)) (void)made.take();
  }
}

void HK_Class_Information::HK_attach_attributes_to(KOT_Graphic_Draw *draw_part) {
  const Defaults &d = defaults();
  ZQ_Class *cls = nullptr;
  switch (attributes_type) {
    case HK_ATTRIBUTES_NONE: return;
    case HK_ATTRIBUTES_PLAIN: cls = d.attributes; break;
    case HK_ATTRIBUTES_STYLE: cls = d.style_attributes; break;
    case HK_ATTRIBUTES_IMAGE_BOUNDS: cls = d.image_bounds_attributes; break;
    // HK_ATTRIBUTES_FROM_RECORD lands here, as does any value without a case. A decoded record has
    // type HK_ATTRIBUTES_NONE and returns above until another type is set.
    default: cls = classes[KOT_SLOT_ATTRIBUTES]; break;
  }
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
  if (!cls || !draw) return;
  ZQ_Ref<ZQ_Root> made(cls->KOF_alloc());
  auto *record = dynamic_cast<HK_Graphic_Attributes *>(made.get());
  if (!record || !record->KOF_init()) return;
  // The link back to the draw part is set first, so the record is complete when the draw part
  // receives it.
  record->set_KOT_draw_part(draw);
  draw->set_HK_attributes(static_cast<HK_Graphic_Attributes *>(made.take()));
}

void HK_Class_Information::HK_attach_public_object(KOT_Graphic_Master *graphic) {
  ZQ_Class *cls = classes[KOT_SLOT_PUBLIC_CLASS];
  if (!cls || !graphic) return;
  KOT_Graphic_Script *script = graphic->get_KOT_script_part();
  auto *holder = dynamic_cast<HK_Widget_Controller *>(script);
  // An object already present ends the call, which makes repeated calls harmless to it.
  if (!holder || holder->get_KOT_public_object()) return;
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(graphic->get_KOT_edit_part());
  const uint32_t drag_type = edit ? edit->get_KOT_drag_type() : 0;
  // The drag type is held at 0 while the object is set up. No path returns between here and the
  // restore at the end, so a failed set-up also puts the old value back.
  if (edit) edit->set_KOT_drag_type(0);
  ZQ_Ref<ZQ_Root> made(cls->KOF_alloc());
  if (auto *object = dynamic_cast<HK_Public_Object_Interface *>(made.get())) {
    if (object->init_HK_with_master(graphic)) {
      // The holder takes ownership before the event qualifier is requested; the raw pointer stays
      // usable because the holder now keeps the object.
      holder->set_KOT_public_object(made.take());
      object->HK_ensure_event_qualifier();
    }
  }
  if (edit) edit->set_KOT_drag_type(drag_type);
}

// Answers from the two flags stored by KOF_init, so switching the run mode later does not alter an
// existing record.
bool HK_Class_Information::slot_in_use(uint32_t slot) const {
  if (slot == KOT_SLOT_EDIT) return makes_edit_parts != 0;
  if (slot == KOT_SLOT_CONTROL) return makes_control_parts != 0;
  return true;
}

KOF_String_List *HK_Class_Information::get_KOF_key_table() { return defaults().keys; }

void HK_Class_Information::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_Class_Information_Interface::KOF_encode_with_coder(coder);
  for (int i = 0; i < 12; ++i) {
    KOF_String *value = k_key_slots[i] < 0 ? bundle_name : names[k_key_slots[i]];
    // Null names are skipped, which leaves their keys out of the archive.
    if (value) coder->KOF_encode_string_for_key(value, key(i));
  }
}

void HK_Class_Information::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Class_Information_Interface::KOF_decode_values_from_coder(coder);
  attributes_type = HK_ATTRIBUTES_NONE;
  for (ZQ_Class *&cls : classes) cls = nullptr;
  for (int i = 0; i < 12; ++i) {
    KOF_String *&field = k_key_slots[i] < 0 ? bundle_name : names[k_key_slots[i]];
    uint32_t status = 0;
    KOF_String *read = coder->KOF_decode_string_for_key_status(nullptr, key(i), &status);
    if (read) {
      // Only a key that was read replaces its field; a missing one leaves the field as it was. The
      // string read becomes the record's own and is released with it.
      ZQ_RELEASE(field);
      field = read;
    }
  }
}

HK_Class_Information *HK_new_engine_class_information(const HK_Class_Name_Entry *table) {
  // The 10 is the length of the bundle literal and must change with it.
  return (new HK_Class_Information)
      ->HK_init_with_count_class_names_bundle_length(HK_CLASS_INFORMATION_COUNT, table, "Quorvel_HK", 10);
}

HK_Class_Information *HK_class_information_for_run_mode(const void *identity,
                                                        HK_Class_Information *(*make)(const void *identity)) {
  // One identity can have several records. Asked for in run mode 0 and later in mode 2, a table
  // gives two keys, editing false and true; modes 1 and 2 share a key if the control setting is
  // equal.
  struct Key {
    const void *identity;
    bool editing;
    bool controls;
    bool operator<(const Key &o) const {
      return std::tie(identity, editing, controls) < std::tie(o.identity, o.editing, o.controls);
    }
  };
  // Making a record resolves class names, which may make other records.
  // Kept for the life of the process, never torn down at exit.
  static auto *lock = new std::recursive_mutex;
  static auto *records = new std::map<Key, HK_Class_Information *>;
  const Key key{identity, KOT_run_mode() != 0, KOT_control_parts_enabled() != 0};
  // Stays held while make runs, so other threads wait for the finished record, and the recursive
  // mutex lets make ask for further records on this thread.
  std::lock_guard<std::recursive_mutex> hold(*lock);
  auto found = records->find(key);
  if (found != records->end()) return found->second;
  HK_Class_Information *made = make(identity);
  records->emplace(key, made);
  return made;
}

HK_Class_Information *HK_engine_class_information_for_run_mode(const HK_Class_Name_Entry *table) {
  // The table's address is the identity, so two tables with equal contents still get separate
  // records. The lambda captures nothing, as it must to convert to a plain function pointer.
  return HK_class_information_for_run_mode(table, [](const void *identity) {
    return HK_new_engine_class_information(static_cast<const HK_Class_Name_Entry *>(identity));
  });
}

extern "C" void HK_class_information_class_setup(int32_t mode) {
  // Other modes do nothing, and a repeated 1 finds the work already done.
  if (mode == 1) defaults();
}

ZQ_DEFINE_CLASS(HK_Class_Information, KOT_Class_Information_Interface, {}, {})
