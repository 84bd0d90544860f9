// Graphics dragged out of a page and dropped onto a page, always as
// copies. The destination is a layer's drop target (its edit part makes
// one on the first dragging call): it accepts by the layer's interaction
// mode and event qualifier, and a drop inserts the graphics the drag
// pasteboard holds at the mapped point, selected. The source carries one
// graphic from its mouse-down to the end of the dragging session: it
// writes the graphic's definition (with PDF and text made on demand) to
// the drag pasteboard when the session begins and clears it at the end.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class HK_Layer_Edit;
class KOT_Event_Record;
class KOT_Graphic_Master;
class KOT_Page_Layer;

// Drag operations: copy only.
inline constexpr uint64_t HK_DRAG_OPERATION_NONE = 0;
inline constexpr uint64_t HK_DRAG_OPERATION_COPY = 1;

class HK_Drag_Destination : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Drag_Destination)

  HK_Layer_Edit *layer_edit = nullptr;  // not retained

  HK_Drag_Destination *KOF_init() override;
  // Inserts the drag pasteboard's graphics at the window point.
  virtual void HK_drop_record_at_point(KOT_Event_Record *record, KOT_Point point);
  // 1 (copy) or 0: no layer, interaction modes 0, 2 and 5, or an event
  // qualifier in force on a page that uses event qualifiers refuse.
  virtual uint32_t KOT_can_accept_drag_from(ZQ_Root *image_drag);
  virtual void KOT_accept_drop_from(ZQ_Root *image_drag);
  // The names the image drag helper sends to the view under the mouse:
  // whether the drop is taken (YES when the copy is accepted) and taking it.
  uint8_t KOT_accepts_drag_from(ZQ_Root *image_drag) { return KOT_can_accept_drag_from(image_drag) != 0; }
  void KOT_take_drag_from(ZQ_Root *image_drag) { KOT_accept_drop_from(image_drag); }
  // The window system's destination calls (sent by these names). The
  // dragging info answers get_KOT_dragging_location and
  // get_KOT_dragged_image_location (window points) where it knows them.
  virtual uint64_t draggingEntered(ZQ_Root *info);
  virtual uint64_t draggingUpdated(ZQ_Root *info);
  virtual void draggingExited(ZQ_Root *info);
  virtual void draggingEnded(ZQ_Root *info);
  virtual uint8_t prepareForDragOperation(ZQ_Root *info);
  virtual uint8_t performDragOperation(ZQ_Root *info);
  virtual void concludeDragOperation(ZQ_Root *info);

  HK_Layer_Edit *get_HK_layer_edit() const { return layer_edit; }
  void set_HK_layer_edit(HK_Layer_Edit *value) { layer_edit = value; }
};

class HK_Drag_Source : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Drag_Source)

  KOT_Graphic_Master *drag_graphic = nullptr;  // none of the five retained
  HK_Layer_Edit *layer_edit = nullptr;
  KOT_Page_Layer *drag_page_layer = nullptr;
  KOT_Event_Record *drag_event_record = nullptr;
  ZQ_Root *drag_copy_service = nullptr;

  HK_Drag_Source *KOF_init() override;
  // Writes the graphic's definition to the copy service (nothing when it
  // encodes to nothing).
  virtual void HK_write_drag_pasteboard();
  // Takes the drag copy service and an image of the graphic and has the
  // host view begin the session; without an image the drag is abandoned
  // with a report.
  virtual void HK_begin_drag();
  // The session's calls (sent by these names).
  virtual uint64_t draggingSession_sourceOperationMaskForDraggingContext(ZQ_Root *session, uint64_t context);
  virtual void draggingSession_endedAtPoint_operation(ZQ_Root *session, KOT_Point point, uint64_t operation);
  virtual void draggingSession_movedToPoint(ZQ_Root *session, KOT_Point point);
  virtual void draggingSession_willBeginAtPoint(ZQ_Root *session, KOT_Point point);
  virtual uint8_t ignoreModifierKeysForDraggingSession(ZQ_Root *session);

  // The layer edit part's starting sequence.
  virtual void HK_set_dragged_graphic(ZQ_Root *graphic);
  virtual void HK_set_source_edit(ZQ_Root *edit);
  virtual void HK_set_page_layer(ZQ_Root *page);
  virtual void HK_start_with_event(ZQ_Root *event);

  KOT_Graphic_Master *get_HK_drag_graphic() const { return drag_graphic; }
  void set_HK_drag_graphic(KOT_Graphic_Master *value) { drag_graphic = value; }
  HK_Layer_Edit *get_HK_layer_edit() const { return layer_edit; }
  void set_HK_layer_edit(HK_Layer_Edit *value) { layer_edit = value; }
  KOT_Page_Layer *get_HK_drag_page_layer() const { return drag_page_layer; }
  void set_HK_drag_page_layer(KOT_Page_Layer *value) { drag_page_layer = value; }
  KOT_Event_Record *get_HK_drag_event_record() const { return drag_event_record; }
  void set_HK_drag_event_record(KOT_Event_Record *value) { drag_event_record = value; }
  ZQ_Root *get_HK_drag_copy_service() const { return drag_copy_service; }
  void set_HK_drag_copy_service(ZQ_Root *value) { drag_copy_service = value; }
};

// A new drag session (the caller owns it): an HK_Drag_Source, or of the
// subclass a test names (nil: the drag source again).
HK_Drag_Source *HK_new_drag_source();
void HK_set_drag_source_class(ZQ_Class *cls);

extern "C" void HK_drag_and_drop_class_setup(int32_t phase);
