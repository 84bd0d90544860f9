/*
 * Answers which tool the next press uses and which classes a creation tool works with. A caller
 * first gets the source from the document, then the graphic class from the source, and last the
 * edit class from that graphic class. Nil passes through each of these steps, so the calls can be
 * chained without tests between them.
 */
#include "engine/canvas/hk_tool_source.h"

#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_send_by_name.h"

namespace {

// The interface does not derive from ZQ_Root, so the cast goes across to the whole object and
// gives nil if that is no ZQ_Root.
void tool_source_need_to_overload(const char *selector, HK_Tool_Source *source) {
  hk_parts::need_to_overload(KOF_selector_from_name(selector), dynamic_cast<ZQ_Root *>(source),
                             "The graphic selector answers it.");
}

}  // namespace

uint32_t HK_Tool_Source::get_HK_tool_index() {
  tool_source_need_to_overload("get_HK_tool_index", this);
  return 0;
}

ZQ_Class *HK_Tool_Source::get_HK_tool_class() {
  tool_source_need_to_overload("get_HK_tool_class", this);
  return nullptr;
}

uint32_t HK_Tool_Source::get_HK_tool_variant() {
  tool_source_need_to_overload("get_HK_tool_variant", this);
  return 0;
}

void HK_Tool_Source::HK_select_selection_tool() { tool_source_need_to_overload("HK_select_selection_tool", this); }

// Goes through the virtual call, so overriding the selection alone also changes the reset.
void HK_Tool_Source::HK_reset_tool() { HK_select_selection_tool(); }

void HK_Tool_Source::HK_tool_was_used() { tool_source_need_to_overload("HK_tool_was_used", this); }

HK_Tool_Source *HK_tool_source_of_document(ZQ_Root *document) {
  ZQ_Root *selector = nullptr;
  KOT_send_for(document, "get_HK_graphic_selector", '@', &selector);
  return dynamic_cast<HK_Tool_Source *>(selector);
}

ZQ_Class *HK_tool_creation_kind(HK_Tool_Source *source) {
  // Index 1 gives nil here, while index 2 asks for the class.
  if (!source || source->get_HK_tool_index() < HK_TOOL_FIRST_SLOT) return nullptr;
  return source->get_HK_tool_class();
}

ZQ_Class *HK_tool_creation_edit_class(ZQ_Class *kind) {
  ZQ_Selector information_selector = ZQ_SEL("HK_class_information");
  if (!kind || !kind->KOF_responds_to_selector(information_selector)) return nullptr;
  ZQ_Root *answer = nullptr;
  if (!kind->KOF_perform_selector_with_arguments(information_selector, "@", nullptr, &answer)) return nullptr;
  auto *information = dynamic_cast<HK_Class_Information *>(answer);
  if (!information) return nullptr;
  // A class given directly wins; the name is looked up only without one.
  if (ZQ_Class *edit = information->get_HK_edit_class()) return edit;
  KOF_String *name = information->get_HK_edit_class_name();
  return name ? KOF_class_from_name(KOF_text(name).c_str()) : nullptr;
}
