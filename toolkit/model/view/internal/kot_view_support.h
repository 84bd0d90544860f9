// Helpers of the view layers: the parts of the graphics they pass events
// and draw requests to, and operations sent by name to the document (a
// controls holder, above this folder) and its user facility.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class KOT_Event_Record;
class KOT_Run_Loop_Driver;
class KOI_View;
class KOT_Widget_Host_View;

// The part in `slot` of a graphic master (KOT_Part_Slot), nil when the
// graphic is no master or has no such part.
ZQ_Root *kot_view_part_of(ZQ_Root *graphic, uint32_t slot);
// The root layer graphic of a view master, nil when none.
ZQ_Root *kot_view_root_layer(ZQ_Root *view_master);

// Sends an event operation ("KOT_window_mouse_down_using_record:") to a
// part: its answer when the part answers it with a byte, else 0; nothing
// for a nil part or one that does not list the operation.
uint8_t kot_view_send_record(ZQ_Root *target, const char *name, KOT_Event_Record *record);
// Sends an operation with one object argument; its object answer (nil for
// a void operation or one not listed).
ZQ_Root *kot_view_send_object(ZQ_Root *target, const char *name, ZQ_Root *argument);
// Sends an operation without arguments whose answer is an object, a byte,
// an unsigned; nil / 0 when the receiver does not list it that way.
ZQ_Root *kot_view_get_object(ZQ_Root *receiver, const char *name);
uint8_t kot_view_get_byte(ZQ_Root *receiver, const char *name, uint8_t fallback);
uint32_t kot_view_get_unsigned(ZQ_Root *receiver, const char *name, uint32_t fallback);
// Sends an operation without arguments and without answer, when listed.
void kot_view_send(ZQ_Root *receiver, const char *name);
// Sends an operation with one byte argument and no answer, when listed.
void kot_view_send_byte(ZQ_Root *receiver, const char *name, uint8_t value);

// The document's user facility and run-loop driver (its event loop).
ZQ_Root *kot_view_document_facility(ZQ_Root *document);
KOT_Run_Loop_Driver *kot_view_document_driver(ZQ_Root *document);
// YES when the document is its document manager's current document and
// does not suppress inspection.
uint8_t kot_view_document_inspects(ZQ_Root *document);

// The host view seen as a view and through its own interface (nil when
// it is not one).
KOI_View *kot_view_as_view(ZQ_Root *host_view);
KOT_Widget_Host_View *kot_view_as_host(ZQ_Root *host_view);
// Scrolls the host view's enclosing scroll view to the rectangle (in view
// units), tells the host its geometry changed, marks the view for display
// when asked, then reflects, displays and flashes the scroll view.
void kot_view_scroll_rectangle_into_view(ZQ_Root *host_view, KOT_Rectangle rectangle, bool mark_display);

// The console's need-to-fix-algorithm report.
void kot_view_report_fix(ZQ_Selector selector, const ZQ_Root *object, const char *note);
