/*
 * Fills a graph attachment's context fields by asking other objects for them by name, so a
 * receiver that does not answer a getter gives nil. Each attach call lets the base store graph,
 * owner and widget, empties the mapping list, and refills everything from the owner's parts or,
 * without an owner, from page_widget and its page layer. On the path without an owner, page_widget
 * has to be set before the attach call, because it is read during that call.
 */
#include "engine/graphs/hk_graph_attachment.h"

#include "engine/parts/hk_part_helpers.h"
#include "engine/parts/hk_subcoordinate_interface.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_object_array.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <mutex>

namespace {

// Built on first use and shared by all attachments; call_once keeps two threads from building it
// twice.
KOF_String_List *graph_attachment_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] { keys = hk_parts::make_placeholder_table(); });
  return keys;
}

// The object answered by a getter sent by name, or nil when the receiver
// does not answer it.
ZQ_Root *graph_attachment_ask(ZQ_Root *receiver, const char *getter) {
  ZQ_Root *answer = nullptr;
  return KOT_send_for(receiver, getter, '@', &answer) ? answer : nullptr;
}

}  // namespace

HK_Graph_Attachment *HK_Graph_Attachment::KOF_init() {
  graph_attachment_keys();
  if (!KOT_Graphic_Attachment::KOF_init()) return nullptr;
  // A repeated initialisation keeps the existing array and its entries; only a missing one is
  // created.
  if (!subcoordinates) {
    subcoordinates = (new KOF_Object_Array)->KOF_init_with_capacity(16);
    subcoordinates->set_KOF_ownership_mode(0);
  }
  coordinate_mapping = nullptr;
  unit_scale = nullptr;
  enclosing_graph = nullptr;
  graph_magnifier = nullptr;
  return this;
}

HK_Graph_Attachment::~HK_Graph_Attachment() { ZQ_RELEASE(subcoordinates); }

// No retain happens here, so the caller's reference passes to the attachment. Without the identity
// test, setting the current array again would release it and keep the pointer.
void HK_Graph_Attachment::set_HK_subcoordinates(KOF_Object_Array *array) {
  if (array == subcoordinates) return;
  ZQ_RELEASE(subcoordinates);
  subcoordinates = array;
}

void HK_Graph_Attachment::KOT_attach_graph_owner_graphic(KOT_Graphic_Master *graph, KOT_Graphic_Master *owner) {
  // The base call has to come first: it settles page_widget, which both context methods read.
  KOT_Graphic_Attachment::KOT_attach_graph_owner_graphic(graph, owner);
  // Attaching again starts from an empty list. Resetting the length is enough, since mode 0 holds
  // no references that would need releasing.
  if (subcoordinates) subcoordinates->length = 0;
  if (owner)
    take_owner_context(owner);
  else
    take_widget_context();
}

void HK_Graph_Attachment::take_owner_context(KOT_Graphic_Master *owner) {
  // A copy of the list: later changes of the owner's list do not reach it.
  auto *list = dynamic_cast<KOF_Object_Array *>(graph_attachment_ask(owner->draw_part, "get_HK_subcoordinates"));
  if (list)
    for (uint32_t i = 0; i < list->length; ++i) KOF_object_array_append(subcoordinates, list->elements[i]);
  // An owner read before its page was wired has no mapping yet: the
  // widget's page mapping stands in for it.
  auto *draw = dynamic_cast<HK_Subcoordinate_Interface *>(owner->draw_part);
  // With three mappings in the owner's list and a current index of 2, all three are copied and the
  // draw part's mapping for index 2 becomes the current one.
  if (draw && list && list->length > 0) {
    coordinate_mapping = draw->HK_subcoordinate_at_index(draw->get_HK_current_subcoordinate_index());
  } else {
    coordinate_mapping =
        dynamic_cast<HK_Coordinate_Mapping *>(graph_attachment_ask(page_widget, "get_HK_root_mapping"));
    if (coordinate_mapping) KOF_object_array_append(subcoordinates, coordinate_mapping);
  }
  // The edit settings come from the owner's edit part even when the mapping had to come from the
  // widget.
  ZQ_Root *edit = owner->edit_part;
  unit_scale = dynamic_cast<HK_Position_Readout *>(graph_attachment_ask(edit, "get_HK_unit_scale"));
  enclosing_graph = dynamic_cast<KOT_Graphic_Master *>(graph_attachment_ask(edit, "get_HK_enclosing_graph"));
  graph_magnifier = graph_attachment_ask(edit, "get_HK_graph_magnifier");
}

void HK_Graph_Attachment::take_widget_context() {
  coordinate_mapping = dynamic_cast<HK_Coordinate_Mapping *>(graph_attachment_ask(page_widget, "get_HK_root_mapping"));
  if (coordinate_mapping) KOF_object_array_append(subcoordinates, coordinate_mapping);
  ZQ_Root *page = graph_attachment_ask(page_widget, "get_KOT_page_layer");
  ZQ_Root *scale = graph_attachment_ask(page, "get_HK_page_unit_scale");
  // The position read-out is asked for only when the page gives no unit scale of its own. Either
  // answer still has to pass the cast below, so an object of another type ends as nil.
  if (!scale) scale = graph_attachment_ask(page, "get_HK_position_readout");
  unit_scale = dynamic_cast<HK_Position_Readout *>(scale);
  enclosing_graph = dynamic_cast<KOT_Graphic_Master *>(graph_attachment_ask(page, "get_HK_page_enclosing_graph"));
  graph_magnifier = graph_attachment_ask(page, "get_HK_page_magnifier");
}

KOF_String_List *HK_Graph_Attachment::get_KOF_key_table() { return graph_attachment_keys(); }

HK_Graph_Attachment *HK_new_page_attachment(ZQ_Root *page_widget) {
  HK_Graph_Attachment *attachment = (new HK_Graph_Attachment)->KOF_init();
  // The widget is set before attaching, because the nil owner sends the attach call down the
  // widget path.
  attachment->set_KOT_page_widget(page_widget);
  attachment->KOT_attach_graph_owner_graphic(nullptr, nullptr);
  return attachment;
}

extern "C" void HK_graph_attachment_class_setup(int32_t phase) {
  if (phase != 1) return;
  graph_attachment_keys();
  HK_Graph_Attachment::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Graph_Attachment, KOT_Graphic_Attachment, {}, {})
