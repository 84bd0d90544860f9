/*
 * Answers each operation of the interface classes with a need-to-overload report and a zero or nil
 * result, so callers can run before a real class overrides it. The setters store nothing, so a
 * getter answers the same before and after them. Two factories make the attachment and the
 * template: a class that was set wins, then the class found by name, then the interface itself.
 * The set classes are shared by the whole process and affect only objects made afterwards.
 */
#include "engine/graphs/hk_graphs_later.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"

#include <atomic>

namespace {

// The object may be nil; the report then has only the selector and the note to identify the call.
void graphs_later_need_to_overload(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Provided by a later class."));
}

// Nil means no class was set. The factory then repeats the lookup by name on each call, so a class
// that becomes known later is picked up without a reset.
std::atomic<ZQ_Class *> graphs_later_attachment_class{nullptr};
std::atomic<ZQ_Class *> graphs_later_template_class{nullptr};

}  // namespace

KOF_Object_Array *HK_Graph_Attachment_Interface::get_HK_subcoordinates() {
  graphs_later_need_to_overload("get_HK_subcoordinates", this);
  return nullptr;
}
HK_Position_Readout *HK_Graph_Attachment_Interface::get_HK_unit_scale() {
  graphs_later_need_to_overload("get_HK_unit_scale", this);
  return nullptr;
}
void HK_Graph_Attachment_Interface::set_HK_unit_scale(HK_Position_Readout *) {
  graphs_later_need_to_overload("set_HK_unit_scale:", this);
}
KOT_Graphic_Master *HK_Graph_Attachment_Interface::get_HK_enclosing_graph() {
  graphs_later_need_to_overload("get_HK_enclosing_graph", this);
  return nullptr;
}
void HK_Graph_Attachment_Interface::set_HK_enclosing_graph(KOT_Graphic_Master *) {
  graphs_later_need_to_overload("set_HK_enclosing_graph:", this);
}
ZQ_Root *HK_Graph_Attachment_Interface::get_HK_graph_magnifier() {
  graphs_later_need_to_overload("get_HK_graph_magnifier", this);
  return nullptr;
}
void HK_Graph_Attachment_Interface::set_HK_graph_magnifier(ZQ_Root *) {
  graphs_later_need_to_overload("set_HK_graph_magnifier:", this);
}
HK_Coordinate_Mapping *HK_Graph_Attachment_Interface::get_HK_coordinate_mapping() {
  graphs_later_need_to_overload("get_HK_coordinate_mapping", this);
  return nullptr;
}
void HK_Graph_Attachment_Interface::set_HK_coordinate_mapping(HK_Coordinate_Mapping *) {
  graphs_later_need_to_overload("set_HK_coordinate_mapping:", this);
}

void HK_Multiple_Graph_Template_Interface::HK_set_x_axis_title_at_index(KOF_Widestring *, uint32_t) {
  graphs_later_need_to_overload("HK_set_x_axis_title:at_index:", this);
}
void HK_Multiple_Graph_Template_Interface::HK_set_y_axis_title_at_index(KOF_Widestring *, uint32_t) {
  graphs_later_need_to_overload("HK_set_y_axis_title:at_index:", this);
}

// From here on the interfaces are plain C++ classes without the ZQ_Root base, so this cannot be
// handed to the report and nil goes instead.
KOF_Object_Array *HK_Multiple_Graph_Draw_Interface::get_HK_subcoordinates() {
  graphs_later_need_to_overload("get_HK_subcoordinates", nullptr);
  return nullptr;
}
void HK_Multiple_Graph_Draw_Interface::set_HK_subcoordinates(KOF_Object_Array *) {
  graphs_later_need_to_overload("set_HK_subcoordinates:", nullptr);
}

uint8_t HK_Grid_Graph_Interface::get_HK_grid_draws() {
  graphs_later_need_to_overload("get_HK_grid_draws", nullptr);
  return 0;
}
void HK_Grid_Graph_Interface::HK_set_grid_title(KOF_Widestring *) {
  graphs_later_need_to_overload("HK_set_grid_title:", nullptr);
}
void HK_Grid_Graph_Interface::HK_set_grid_frame(KOT_Rectangle) {
  graphs_later_need_to_overload("HK_set_grid_frame:", nullptr);
}
void HK_Grid_Graph_Interface::HK_autoscale_grid_to_frame(KOT_Rectangle) {
  graphs_later_need_to_overload("HK_autoscale_grid_to_frame:", nullptr);
}
// A caller that divides by the increments, or steps by them, has to handle the zero answered here.
KOT_Point HK_Grid_Graph_Interface::get_HK_grid_tick_increments() {
  graphs_later_need_to_overload("get_HK_grid_tick_increments", nullptr);
  return KOT_Point{0, 0};
}
void HK_Grid_Graph_Interface::HK_apply_grid_color(KOT_Color_Value *) {
  graphs_later_need_to_overload("HK_apply_grid_color:", nullptr);
}

KOT_Graphic_Master *HK_Grid_Assembler_Interface::HK_assemble_grid_in_overlay_frame(KOT_Graphic_Master *, KOT_Rectangle) {
  graphs_later_need_to_overload("HK_assemble_grid_in_overlay:frame:", nullptr);
  return nullptr;
}

HK_Graph_Attachment_Interface *HK_new_graph_attachment() {
  ZQ_Class *cls = graphs_later_attachment_class.load();
  if (!cls) cls = KOF_class_from_name(HK_GRAPH_ATTACHMENT_CLASS);
  HK_Graph_Attachment_Interface *attachment = nullptr;
  if (cls) {
    ZQ_Root *object = cls->KOF_alloc();
    attachment = dynamic_cast<HK_Graph_Attachment_Interface *>(object);
    // The class exists but does not derive from the interface: its object is given back
    // uninitialised and the fallback below takes over. The test on object covers an allocation
    // that answered nil.
    if (!attachment && object) object->KOF_release();
  }
  if (!attachment) attachment = new HK_Graph_Attachment_Interface;
  // Both routes meet here, so the object is initialised once, whichever class it came from.
  return static_cast<HK_Graph_Attachment_Interface *>(attachment->KOF_init());
}

// Nil clears the choice and brings back the lookup by name.
void HK_set_graph_attachment_class(ZQ_Class *cls) { graphs_later_attachment_class.store(cls); }

// Follows the attachment factory's steps with its own atomic and class name, so setting one class
// leaves the other factory alone.
HK_Multiple_Graph_Template_Interface *HK_new_multiple_graph_template() {
  ZQ_Class *cls = graphs_later_template_class.load();
  if (!cls) cls = KOF_class_from_name(HK_MULTIPLE_GRAPH_TEMPLATE_CLASS);
  HK_Multiple_Graph_Template_Interface *made = nullptr;
  if (cls) {
    ZQ_Root *object = cls->KOF_alloc();
    made = dynamic_cast<HK_Multiple_Graph_Template_Interface *>(object);
    if (!made && object) object->KOF_release();
  }
  if (!made) made = new HK_Multiple_Graph_Template_Interface;
  return static_cast<HK_Multiple_Graph_Template_Interface *>(made->KOF_init());
}

void HK_set_multiple_graph_template_class(ZQ_Class *cls) { graphs_later_template_class.store(cls); }

extern "C" void HK_graphs_later_class_setup(int32_t phase) {
  // Only the two interfaces with a runtime class have a record to ask for; any phase but 1 does
  // nothing.
  if (phase != 1) return;
  HK_Graph_Attachment_Interface::KOF_class_record();
  HK_Multiple_Graph_Template_Interface::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Graph_Attachment_Interface, KOT_Graphic_Attachment, {}, {})
ZQ_DEFINE_CLASS(HK_Multiple_Graph_Template_Interface, HK_Graph_Template, {}, {})
