/*
 * Keeps the palette of graphic tools and tracks which one is in force. Initialisation fills three
 * lists in step, so one slot number finds a tool's class, class name and variant; a palette index
 * is that slot plus HK_TOOL_FIRST_SLOT, and lower indices carry no class. Selecting a tool copies
 * its slot into the current class and variant, which the cursor lookup then reads. A held control
 * key or a creation class set from outside can overrule that choice without losing it. Documents
 * are reached by selector name, so receivers that lack an operation are skipped.
 */
#include "engine/documents/hk_graphic_selector_base.h"

#include "engine/documents/hk_graphic_bundle_loader.h"
#include "foundation/core/kof_index_record.h"
#include "toolkit/coding/kot_facility_kinds.h"

#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/view/kot_selector_manager.h"

#include <cstring>

namespace {

// The named slots of the tool list, in slot order; the rest name the
// dynamic kind.
struct Selector_Slot {
  const char *class_name;
  // Separates slots that share a class: slots 13 to 20 all name HK_Single_Coordinate_Graph, with
  // variants 0 to 7.
  uint32_t variant;
};
// Position is the slot number, so inserting or moving an entry shifts the tool that later palette
// indices select. The 29 entries fill slots 0 to 28.
constexpr Selector_Slot k_selector_slots[] = {
    {"HK_Rectangle", 0},
    {"HK_Line", 0},
    {"HK_Circle", 0},
    {"HK_Curve", 0},
    {"HK_Polygon", 0},
    {"HK_Cubic_Bezier", 0},
    {"HK_Path", 0},
    {"HK_Function", 0},
    {"HK_Trajectory", 0},
    {"HK_Scatter", 0},
    {"HK_Label", 0},
    {"HK_Multiple_Coordinate_Graph", 0},
    {"HK_Multiple_Coordinate_Graph", 1},
    {"HK_Single_Coordinate_Graph", 0},
    {"HK_Single_Coordinate_Graph", 1},
    {"HK_Single_Coordinate_Graph", 2},
    {"HK_Single_Coordinate_Graph", 3},
    {"HK_Single_Coordinate_Graph", 4},
    {"HK_Single_Coordinate_Graph", 5},
    {"HK_Single_Coordinate_Graph", 6},
    {"HK_Single_Coordinate_Graph", 7},
    {"HK_Image", 0},
    {"HK_Point_Map", 0},
    {"RP_Perspective_Graph", 0},
    {"RP_Point_Map3D", 0},
    {"RP_Scatter3D", 0},
    {"RP_Volume3D", 0},
    {"HK_Data_Table", 0},
    {"HK_Adapter_Graphic", 0},
};
constexpr const char *k_selector_dynamic_kind = "HK_Dynamic";

// An operation without arguments sent to a class by name; nil when the
// class does not answer it with an object.
ZQ_Root *selector_class_object(ZQ_Class *cls, const char *name) {
  ZQ_Root *result = nullptr;
  ZQ_Selector selector = KOF_selector_from_name(name);
  if (!cls || !cls->KOF_responds_to_selector(selector)) return nullptr;
  // The "@" asks for an object result; a failed call counts as no answer, the same as a missing
  // operation.
  if (!cls->KOF_perform_selector_with_arguments(selector, "@", nullptr, &result)) return nullptr;
  return result;
}

void selector_send(ZQ_Root *receiver, const char *name) {
  ZQ_Selector selector = KOF_selector_from_name(name);
  if (receiver && receiver->KOF_responds_to_selector(selector))
    receiver->KOF_perform_selector_with_arguments(selector, "v", nullptr, nullptr);
}

// Each cast yields nullptr for a null or unsuitable object, so a missing document simply gives no
// cursor.
ZQ_Root *selector_selection_cursor(ZQ_Root *document) {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  auto *cursors = holder ? dynamic_cast<KOT_Cursor_Set *>(holder->get_KOT_cursor_set()) : nullptr;
  return cursors ? cursors->get_KOT_selection_cursor() : nullptr;
}

}  // namespace

// Slot 12 gives HK_Multiple_Coordinate_Graph with variant 1. From slot 29 on the answer is nullptr
// and *variant is left untouched, so callers must test the name first.
const char *HK_default_tool_class_name_at(uint32_t slot, uint32_t *variant) {
  if (slot >= sizeof k_selector_slots / sizeof k_selector_slots[0]) return nullptr;
  if (variant) *variant = k_selector_slots[slot].variant;
  return k_selector_slots[slot].class_name;
}

ZQ_DEFINE_CLASS(HK_Graphic_Selector_Base, KOT_Selector_Panel, {}, {})

HK_Graphic_Selector_Base *HK_Graphic_Selector_Base::KOF_init() {
  return KOT_init_with_host_attachment_list_variant(nullptr, 0);
}

HK_Graphic_Selector_Base *HK_Graphic_Selector_Base::KOT_init_with_host_attachment_list_variant(
    KOT_Selector_Manager *list, uint32_t variant) {
  if (!KOT_Selector_Panel::KOT_init_with_selector_manager_variant(list, variant)) return nullptr;
  user_facility = list ? list->get_KOT_user_facility() : nullptr;
  tool_locked = temporary_selection = 0;
  saved_index = current_tool_index = HK_TOOL_SELECTION;
  current_class = nullptr;
  current_variant = 0;
  creation_class_override = nullptr;
  graph_magnifier = nullptr;
  on_board_document = nullptr;
  presentation = HK_SELECTOR_ON_BOARD;
  // Lists that already exist are kept and emptied below, so running the initialiser again refills
  // them instead of leaking or doubling them.
  if (!tool_class_names) tool_class_names = (new KOF_String_List)->KOF_init_with_capacity(HK_GRAPHIC_SELECTOR_SLOTS);
  if (!tool_variants) tool_variants = (new KOF_Unsigned_Array)->KOF_init_with_capacity(HK_GRAPHIC_SELECTOR_SLOTS);
  if (!tool_classes) tool_classes = (new KOF_Pointer_Array)->KOF_init_with_capacity(HK_GRAPHIC_SELECTOR_SLOTS);
  tool_class_names->KOF_truncate_to_length(0);
  tool_variants->KOF_truncate_to_length(0);
  tool_classes->KOF_truncate_to_length(0);
  for (uint32_t i = 0; i < HK_GRAPHIC_SELECTOR_SLOTS; ++i) {
    const bool named = i < sizeof k_selector_slots / sizeof k_selector_slots[0];
    const char *name = named ? k_selector_slots[i].class_name : k_selector_dynamic_kind;
    tool_class_names->KOF_append_c_string(KOF_C_String{name, uint32_t(std::strlen(name))});
    KOF_unsigned_array_append(tool_variants, named ? k_selector_slots[i].variant : 0);
    // Appended whatever the lookup returns, since skipping an entry would put the three lists out
    // of step.
    KOF_pointer_array_append(tool_classes, KOF_class_from_name(name));
  }
  // A local user's graphic bundle takes the first dynamic slot.
  auto *facility_record = dynamic_cast<KOF_Index_Record *>(user_facility);
  // Runs after the loop because the loader works on the filled lists. Without a list there is no
  // facility, the cast gives nullptr and no bundle is installed.
  if (facility_record && facility_record->kind == KOT_FACILITY_LOCAL)
    HK_Graphic_Bundle_Loader::get_HK_shared_bundle_loader()->HK_install_bundle_class_names(tool_classes, tool_class_names);
  return this;
}

HK_Graphic_Selector_Base::~HK_Graphic_Selector_Base() {
  ZQ_RELEASE(tool_classes);
  ZQ_RELEASE(tool_class_names);
  ZQ_RELEASE(tool_variants);
}

// UINT32_MAX stands for no choice and becomes the selection tool. The class and variant are
// cleared first, so both early returns leave an index without a class.
void HK_Graphic_Selector_Base::HK_select_tool_index(uint32_t index) {
  if (index == UINT32_MAX) index = HK_TOOL_SELECTION;
  current_tool_index = index;
  current_class = nullptr;
  current_variant = 0;
  if (index < HK_TOOL_FIRST_SLOT) return;
  // The palette's cells run past the slots: those select no class.
  const uint32_t slot = index - HK_TOOL_FIRST_SLOT;
  if (slot >= tool_classes->length) return;
  current_class = static_cast<ZQ_Class *>(tool_classes->elements[slot]);
  current_variant = tool_variants->elements[slot];
}

// The override wins, then the held control key, then the current tool's class. Whichever gives no
// cursor falls back to the document's selection cursor, so the result is nullptr only when that is
// missing too.
ZQ_Root *HK_Graphic_Selector_Base::get_HK_tool_cursor() {
  ZQ_Root *cursor = nullptr;
  if (creation_class_override) cursor = selector_class_object(creation_class_override, "get_HK_tool_cursor");
  else if (temporary_selection) cursor = selector_selection_cursor(on_board_document);
  else cursor = selector_class_object(current_class, "get_HK_tool_cursor");
  return cursor ? cursor : selector_selection_cursor(on_board_document);
}

void HK_Graphic_Selector_Base::HK_reset_document_responder() {
  selector_send(on_board_document, "KOTN_reset_first_responder");
}

// Holding control switches to the selection tool for as long as the key is down. The current class
// and variant stay as they are, so releasing the key only has to restore the index.
void HK_Graphic_Selector_Base::HK_modifier_flags_changed_event(ZQ_Root *sender, KOT_Event_Record *record) {
  if (!record) return;
  if (record->modifier_flags & KOT_CONTROL_KEY_MASK) {
    // A further event with control still down must stop here, or saved_index would be overwritten
    // with the selection tool. Without a current class there is nothing to suspend.
    if (temporary_selection || !current_class) return;
    temporary_selection = 1;
    saved_index = current_tool_index;
    current_tool_index = HK_TOOL_SELECTION;
    selector_send(sender, "KOTN_reset_first_responder");
    return;
  }
  if (!temporary_selection) return;
  // Cleared before the reset is sent, so a cursor requested during it comes from the tool's class
  // again.
  temporary_selection = 0;
  selector_send(sender, "KOTN_reset_first_responder");
  current_tool_index = saved_index;
}

// Passing nullptr drops the override and hands the cursor choice back to the current tool.
void HK_Graphic_Selector_Base::HK_set_creation_class_for_class(ZQ_Root *sender, ZQ_Class *cls) {
  creation_class_override = cls;
  selector_send(sender, "KOTN_reset_first_responder");
}

void HK_Graphic_Selector_Base::HK_select_selection_tool() {
  saved_index = current_tool_index;
  current_tool_index = HK_TOOL_SELECTION;
  current_class = nullptr;
  current_variant = 0;
  temporary_selection = 0;
}

void HK_Graphic_Selector_Base::HK_reset_tool() { HK_select_selection_tool(); }

// A locked tool stays current after use; otherwise each use returns to selection.
void HK_Graphic_Selector_Base::HK_tool_was_used() {
  if (!tool_locked) HK_select_selection_tool();
}

// Replaces the class held in the current tool's slot, so later selections of that index find the
// new one. Both checks return before anything changes; the first also keeps the unsigned
// subtraction from wrapping.
void HK_Graphic_Selector_Base::HK_set_class_of_current_tool(ZQ_Class *cls) {
  if (current_tool_index < HK_TOOL_FIRST_SLOT) {
    hk_parts::fix_algorithm(ZQ_SEL("HK_set_class_of_current_tool:"), this, "Focused on a tool.");
    return;
  }
  const uint32_t slot = current_tool_index - HK_TOOL_FIRST_SLOT;
  if (slot >= tool_classes->length) {
    hk_parts::fix_algorithm(ZQ_SEL("HK_set_class_of_current_tool:"), this, "Graphic selection out of bounds.");
    return;
  }
  tool_classes->elements[slot] = cls;
  KOF_String *name = tool_class_names->elements[slot];
  // The slot's string is rewritten in place; a null class leaves it empty.
  name->set_KOF_length(0);
  if (cls && cls->name) name->KOF_append_characters_length(cls->name, uint32_t(std::strlen(cls->name)));
  current_class = cls;
  current_variant = 0;
  HK_reset_document_responder();
}

// Deliberately empty body: a theme broadcast changes no state here.
void HK_Graphic_Selector_Base::KOT_broadcast_interface_theme() {}
