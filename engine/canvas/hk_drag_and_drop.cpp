/*
 * Runs both ends of dragging a graphic between pages. On the source side, HK_start_with_event
 * stores the event and hands the host view an image; the session's begin call then writes the
 * pasteboard and its end call clears it. On the destination side, both drop routes end in
 * HK_drop_record_at_point, which maps the point and has the layer's edit commands insert what the
 * copy service holds. The two sides share one acceptance rule and the copy service from
 * get_HK_drop_copy_service. The source's setters must run before HK_start_with_event, because the
 * drag begins inside that call.
 */
#include "engine/canvas/hk_drag_and_drop.h"
#include "engine/canvas/hk_tool_source.h"

#include "engine/canvas/hk_edit_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_scrolling_image_helper.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_image_cache.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_widget_host_view.h"

#include <atomic>
#include <cmath>

namespace {

// Atomic, so the class may be set on one thread while another makes a source. Null selects the
// plain HK_Drag_Source.
std::atomic<ZQ_Class *> drag_source_class{nullptr};

// The strings are the selectors the window system sends, so they must match letter for letter.
// Renaming a C++ method changes only the pointer beside its string.
const ZQ_Method_Entry k_drag_destination_methods[] = {
    ZQ_METHOD("draggingEntered:", &HK_Drag_Destination::draggingEntered),
    ZQ_METHOD("draggingUpdated:", &HK_Drag_Destination::draggingUpdated),
    ZQ_METHOD("draggingExited:", &HK_Drag_Destination::draggingExited),
    ZQ_METHOD("draggingEnded:", &HK_Drag_Destination::draggingEnded),
    ZQ_METHOD("prepareForDragOperation:", &HK_Drag_Destination::prepareForDragOperation),
    ZQ_METHOD("performDragOperation:", &HK_Drag_Destination::performDragOperation),
    ZQ_METHOD("concludeDragOperation:", &HK_Drag_Destination::concludeDragOperation),
};

const ZQ_Method_Entry k_drag_source_methods[] = {
    ZQ_METHOD("draggingSession:sourceOperationMaskForDraggingContext:",
              &HK_Drag_Source::draggingSession_sourceOperationMaskForDraggingContext),
    ZQ_METHOD("draggingSession:endedAtPoint:operation:", &HK_Drag_Source::draggingSession_endedAtPoint_operation),
    ZQ_METHOD("draggingSession:movedToPoint:", &HK_Drag_Source::draggingSession_movedToPoint),
    ZQ_METHOD("draggingSession:willBeginAtPoint:", &HK_Drag_Source::draggingSession_willBeginAtPoint),
    ZQ_METHOD("ignoreModifierKeysForDraggingSession:", &HK_Drag_Source::ignoreModifierKeysForDraggingSession),
};

// Interaction modes in which a layer takes no drops.
bool drag_mode_refuses(uint32_t mode) {
  return mode == HK_INTERACTION_QUALIFIER_ONLY || mode == HK_INTERACTION_PALETTE ||
         mode == HK_INTERACTION_QUALIFIER_ONLY_TOO;
}

// The acceptance rule of a layer's edit part.
bool drag_layer_accepts(HK_Layer_Edit *edit) {
  if (!edit || drag_mode_refuses(edit->get_HK_interaction_mode())) return false;
  if (!edit->get_HK_event_qualifier()) return true;
  // A qualifier refuses the drop only together with a page that uses qualifiers. A layer that has
  // a qualifier but no page still accepts.
  KOT_Page_Layer *page = edit->HK_page_layer_of_layer();
  return !(page && page->get_KOT_does_use_event_qualifiers() == 1);
}

// A touch event record's class.
constexpr uint32_t k_drag_touch_event_class = 2;

// What a dragged graphic is written with: the facility's definition
// options, closed to the decodable classes and quiet.
KOT_Encoding_Options_Record drag_definition_options(ZQ_Root *document) {
  KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  KOT_User_Facility *facility = holder ? holder->get_KOT_user_facility() : nullptr;
  // The facility's options replace the defaults only when the document, its facility and the
  // options object are all found; a break in that chain leaves the defaults in force.
  if (auto *own = facility ? dynamic_cast<KOT_Encoding_Options *>(facility->get_KOT_encoding_options()) : nullptr)
    options = *own->get_KOT_definition_options();
  // These two fields are set last, because the copy of the facility's options above would
  // overwrite them.
  options.security_type = KOT_SECURITY_TYPE_CLOSED;
  options.does_keep_silent = 1;
  return options;
}

// Gives null both for a missing page and for a host view of another class, so callers need one
// test.
KOT_Widget_Host_View *drag_host_view(KOT_Page_Layer *page) {
  return page ? dynamic_cast<KOT_Widget_Host_View *>(page->get_KOT_host_view()) : nullptr;
}

}  // namespace

ZQ_DEFINE_CLASS(HK_Drag_Destination, ZQ_Root, k_drag_destination_methods, {})
ZQ_DEFINE_CLASS(HK_Drag_Source, ZQ_Root, k_drag_source_methods, {})

// ---------------------------------------------------------------------------
// Destination

HK_Drag_Destination *HK_Drag_Destination::KOF_init() {
  ZQ_Root::KOF_init();
  layer_edit = nullptr;
  return this;
}

// The dragged object is not looked at: the answer rests on the layer's state alone. Entering and
// updating both ask again, so a change of interaction mode during the drag shows at the next
// update.
uint32_t HK_Drag_Destination::KOT_can_accept_drag_from(ZQ_Root *) {
  return drag_layer_accepts(layer_edit) ? uint32_t(HK_DRAG_OPERATION_COPY) : uint32_t(HK_DRAG_OPERATION_NONE);
}

uint64_t HK_Drag_Destination::draggingEntered(ZQ_Root *info) { return KOT_can_accept_drag_from(info); }
uint64_t HK_Drag_Destination::draggingUpdated(ZQ_Root *info) { return KOT_can_accept_drag_from(info); }
void HK_Drag_Destination::draggingExited(ZQ_Root *) {}
void HK_Drag_Destination::draggingEnded(ZQ_Root *) {}
// Preparing and performing only agree to the drop. The graphics are inserted later, in
// concludeDragOperation, so returning 0 from either would tell the window system that the drop was
// refused.
uint8_t HK_Drag_Destination::prepareForDragOperation(ZQ_Root *) { return 1; }
uint8_t HK_Drag_Destination::performDragOperation(ZQ_Root *) { return 1; }

// The route taken by the image drag helper, which already has an event record and a drop point, so
// none is built here. A sender of another class is ignored.
void HK_Drag_Destination::KOT_accept_drop_from(ZQ_Root *image_drag) {
  auto *helper = dynamic_cast<KOT_Scrolling_Image_Helper *>(image_drag);
  if (!helper) return;
  HK_drop_record_at_point(helper->get_KOT_last_event_record(), helper->get_KOT_drop_point());
}

// Takes a window point and a record that may be null. The point is converted to the host view and
// then passed through the layer's coordinate mapping; a missing host or mapping skips its step and
// leaves the point as it was.
void HK_Drag_Destination::HK_drop_record_at_point(KOT_Event_Record *record, KOT_Point point) {
  if (!layer_edit) return;
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(layer_edit->get_KOT_master());
  auto *draw = layer ? dynamic_cast<HK_Graphic_Draw *>(layer->draw_part) : nullptr;
  HK_Coordinate_Mapping *mapping = draw ? draw->get_HK_coordinate_mapping() : nullptr;
  KOT_Page_Layer *page = layer_edit->HK_page_layer_of_layer();
  KOT_Controls_Holder *document = layer_edit->HK_document_of_layer();
  KOT_Widget_Host_View *host = drag_host_view(page);
  // Asked by name, so a host view without this method is passed over. It runs before the point is
  // converted through the same view.
  if (host && host->KOF_responds_to_selector(ZQ_SEL("KOT_update_view_rectangles")))
    host->KOF_perform_selector(ZQ_SEL("KOT_update_view_rectangles"));
  // The helpers are ensured before the commands are fetched. If there are still no commands, the
  // drop ends here with nothing inserted.
  layer_edit->HK_ensure_edit_helpers();
  HK_Edit_Commands *commands = layer_edit->get_HK_edit_commands();
  if (!commands) return;
  if (host) host->KOI_convert_point_from_view(&point, nullptr);
  KOG_Point mapped = {point.x, point.y};
  if (mapping) mapping->HK_point_to_view(&mapped);
  // HK_insert_graphics_at_point compares this service with the layer's drop copy service to tell a
  // drop from a paste, so another service object here would give paste behaviour.
  commands->HK_insert_graphics_at_point(layer_edit->get_HK_drop_copy_service(), {mapped.x, mapped.y});
  if (HK_Tool_Source *tools = HK_tool_source_of_document(document)) tools->HK_tool_was_used();
  if (auto *window = host ? dynamic_cast<KOI_Window *>(host->get_KOI_window()) : nullptr)
    window->KOI_update_to_first_responder(host);
  // A touch record sends no pointer message, while a null record still does.
  if (!record || record->category != k_drag_touch_event_class) layer_edit->HK_update_pointer_message(record);
}

// The window system supplies a dragging info and no event record, so a left mouse-up is built to
// stand for the end of the drag. The reference to it is dropped on return, after the drop has used
// it.
void HK_Drag_Destination::concludeDragOperation(ZQ_Root *info) {
  KOT_Page_Layer *page = layer_edit ? layer_edit->HK_page_layer_of_layer() : nullptr;
  KOT_Widget_Host_View *host = drag_host_view(page);
  ZQ_Ref<KOT_Event_Record> record(static_cast<KOT_Event_Record *>((new KOT_Event_Record)->KOF_init()));
  record->view = host;
  record->window = host ? host->get_KOI_window() : nullptr;
  KOT_Point location = {0, 0};
  KOT_send_for(info, "get_KOT_dragging_location", '$', &location);
  record->location = location;
  record->category = KOT_EVENT_CATEGORY_MOUSE;
  record->type = KOT_EVENT_LEFT_MOUSE_UP;
  // Only the record's own location is converted here. The image location stays a window point,
  // because HK_drop_record_at_point does that conversion itself and a second one would shift the
  // drop.
  if (host) host->KOT_convert_event_location(record.get());
  // Starts as the pointer's location, which serves as the drop point when the info knows no image
  // location.
  KOT_Point image_location = location;
  KOT_send_for(info, "get_KOT_dragged_image_location", '$', &image_location);
  HK_drop_record_at_point(record.get(), image_location);
}

// ---------------------------------------------------------------------------
// Source

HK_Drag_Source *HK_Drag_Source::KOF_init() {
  ZQ_Root::KOF_init();
  drag_graphic = nullptr;
  layer_edit = nullptr;
  drag_page_layer = nullptr;
  drag_event_record = nullptr;
  drag_copy_service = nullptr;
  return this;
}

// The three setters accept a root object and cast it. An object of the wrong class is stored as
// null, and the later steps then treat that part as absent.
void HK_Drag_Source::HK_set_dragged_graphic(ZQ_Root *graphic) { drag_graphic = dynamic_cast<KOT_Graphic_Master *>(graphic); }
void HK_Drag_Source::HK_set_source_edit(ZQ_Root *edit) { layer_edit = dynamic_cast<HK_Layer_Edit *>(edit); }
void HK_Drag_Source::HK_set_page_layer(ZQ_Root *page) { drag_page_layer = dynamic_cast<KOT_Page_Layer *>(page); }
void HK_Drag_Source::HK_start_with_event(ZQ_Root *event) {
  // Stored before the drag begins, because HK_begin_drag reads the pointer position from it.
  drag_event_record = dynamic_cast<KOT_Event_Record *>(event);
  HK_begin_drag();
}

// Encodes the graphic as a list of one, the same shape the inserting side reads back. It needs the
// copy service that HK_begin_drag stored, so it does nothing before that call.
void HK_Drag_Source::HK_write_drag_pasteboard() {
  auto *service = dynamic_cast<KOT_Copy_Service *>(drag_copy_service);
  if (!service || !drag_graphic || !layer_edit) return;
  KOT_Controls_Holder *document = layer_edit->HK_document_of_layer();
  ZQ_Ref<HK_Graphic_List> list((new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(1, 0));
  list->HK_add_graphic(drag_graphic);
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init_with_capacity(1024));
  KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(list.get(), archive.get(), document,
                                                                                  drag_definition_options(document));
  // The list only lent the graphic.
  list->HK_remove_all_graphics();
  // Tested before any type is declared, so an encoding that yields nothing leaves the service's
  // contents as they were.
  if (archive->length == 0) return;
  // Only the definition has its data written here. PDF and text are merely declared, with the
  // layer's edit part as their provider and the document as its context, so both must still be
  // there when another application asks.
  service->KOT_declare_only_type_index(KOT_COPY_TYPE_DEFINITION);
  service->KOT_add_declared_type_index(KOT_COPY_TYPE_PDF);
  service->KOT_add_declared_type_index(KOT_COPY_TYPE_STRING);
  service->KOT_offer_types_with_provider_context(layer_edit, document);
  service->KOT_write_data_of_type_index(archive.get(), KOT_COPY_TYPE_DEFINITION);
}

void HK_Drag_Source::HK_begin_drag() {
  // Kept in the field because the session's begin and end calls use this pointer and do not ask
  // the layer again.
  drag_copy_service = layer_edit ? layer_edit->get_HK_drop_copy_service() : nullptr;
  // The image stands for the graphic where its graphic rectangle is.
  KOT_Rectangle area = drag_graphic && drag_graphic->bounds_part ? drag_graphic->bounds_part->bounds.graphic
                                                                 : KOT_Rectangle{};
  const double width = area.maximum.x - area.minimum.x, height = area.maximum.y - area.minimum.y;
  ZQ_Ref<KOI_Image> image;
  // The page-image cache's picture of the graphic (its cached image or a
  // fresh render), else a plain image of its size.
  auto *cache = drag_page_layer ? dynamic_cast<KOT_Page_Image_Cache *>(drag_page_layer->get_KOT_page_image_cache()) : nullptr;
  // The cache hands over a reference. The image ref takes it when the object is a KOI_Image; an
  // object of another class is released here.
  if (ZQ_Root *drawn = cache && drag_graphic ? cache->KOT_drag_image_of(drag_graphic) : nullptr) {
    if (auto *picture = dynamic_cast<KOI_Image *>(drawn)) image = ZQ_Ref<KOI_Image>(picture);
    else drawn->KOF_release();
  }
  // A plain image needs a finite size above zero. A rectangle from 10, 20 to 110, 70 gives one of
  // 100 by 50; an infinite or empty one leaves no image, and the drag is abandoned below.
  if (!image && std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0)
    image = ZQ_Ref<KOI_Image>(static_cast<KOI_Image *>((new KOI_Image)->KOI_init_with_size(width, height)));
  if (!image) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("HK_begin_drag"), this, KOF_note("Unable to make drag image so aborting drag."));
    return;
  }
  KOT_Widget_Host_View *host = drag_host_view(drag_page_layer);
  if (!host) return;
  const KOT_Point corner = area.minimum;
  // The offset runs from the image's corner to the pointer, so the image stays under the mouse
  // where it was picked up. A corner at 100, 50 and an event at 130, 90 give 30, 40. Without an
  // event the corner stands for the pointer and the offset is 0, 0.
  const KOT_Point where = drag_event_record ? drag_event_record->location : corner;
  host->KOI_drag_image_at_point_initial_offset_user_record_copy_service_source_slide_back(
      image.get(), corner, {where.x - corner.x, where.y - corner.y}, drag_event_record, drag_copy_service, this, 1);
}

uint64_t HK_Drag_Source::draggingSession_sourceOperationMaskForDraggingContext(ZQ_Root *, uint64_t) {
  return HK_DRAG_OPERATION_COPY;
}

void HK_Drag_Source::draggingSession_endedAtPoint_operation(ZQ_Root *, KOT_Point, uint64_t) {
  // The operation is not examined, so a cancelled drag empties the service just as a completed one
  // does.
  if (auto *service = dynamic_cast<KOT_Copy_Service *>(drag_copy_service)) service->KOT_clear_copy_contents();
}

void HK_Drag_Source::draggingSession_movedToPoint(ZQ_Root *, KOT_Point) {
  // Over this layer's view: the copy cursor while its layer takes drops.
  auto *cursors = layer_edit ? dynamic_cast<KOT_Cursor_Set *>(layer_edit->HK_cursor_set_of_layer()) : nullptr;
  if (!cursors) return;
  auto *edit = drag_graphic ? dynamic_cast<KOT_Graphic_Edit *>(drag_graphic->get_KOT_edit_part()) : nullptr;
  const uint32_t type = edit ? edit->get_KOT_drag_type() : 0;
  // Types 101 to 103 and 201 to 203 are those edit_commands_insertion_of_drag_type unwraps; 1 and
  // 2 go in as they are. A graphic without an edit part counts as 0 and gets the no-drop cursor,
  // as would 104.
  const bool known_type = type == 1 || type == 2 || (type >= 101 && type <= 103) || (type >= 201 && type <= 203);
  ZQ_Root *cursor = known_type && drag_layer_accepts(layer_edit) ? cursors->get_KOT_copy_cursor()
                                                                  : cursors->get_KOT_no_drop_cursor();
  cursors->KOT_set_cursor_or_arrow(cursor);
}

// Writing waits for the session to begin, so a drag abandoned for want of an image leaves the
// pasteboard untouched.
void HK_Drag_Source::draggingSession_willBeginAtPoint(ZQ_Root *, KOT_Point) { HK_write_drag_pasteboard(); }

uint8_t HK_Drag_Source::ignoreModifierKeysForDraggingSession(ZQ_Root *) { return 1; }

// Drags from a page run the platform's drag session.
HK_Drag_Source *HK_new_drag_source() {
  if (ZQ_Class *cls = drag_source_class.load()) {
    ZQ_Root *made = cls->KOF_alloc();
    if (auto *source = dynamic_cast<HK_Drag_Source *>(made)) return source->KOF_init();
    // An object that is not an HK_Drag_Source is released, and the default source is made instead.
    if (made) made->KOF_release();
  }
  return (new HK_Drag_Source)->KOF_init();
}

void HK_set_drag_source_class(ZQ_Class *cls) { drag_source_class.store(cls); }

extern "C" void HK_drag_and_drop_class_setup(int32_t phase) {
  // Phase 1 installs the platform's session starter; other phases do nothing.
  if (phase == 1) KOT_set_drag_session_starter(KOT_platform_drag_session_starter());
}
