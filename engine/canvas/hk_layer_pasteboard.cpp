/*
 * Carries graphics between a layer and a pasteboard or drag service. A copy archives the selection
 * and writes that definition at once, but only offers the picture and text forms; a provider
 * object answers for these later by decoding the same archive and rendering or encoding it. A
 * paste decodes the archive into new graphics, records a sort step, offsets the graphics on linear
 * maps, registers them in the content index and makes them the selection. Decoded lists do not own
 * their graphics, so each path either releases them or hands them on. The service's read status
 * carries failures from reading to the paste's alert.
 */
#include "engine/canvas/hk_layer_pasteboard.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_linear_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_image_export_converter.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_palette_resolver.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_selector_presenter.h"
#include "toolkit/model/view/kot_view_master.h"

#include <utility>

namespace {

// Looked up with KOF_class_from_name, so it must match the registered class name exactly. With no
// match and no document helper, the picture forms are not provided.
constexpr const char *k_pasteboard_pdf_class = "HK_PDF_Representation";

// The options pasteboard archives are written and read with: the
// definition purpose, closed to classes off the decodable list.
KOT_Encoding_Options_Record pasteboard_options(ZQ_Root *document) {
  KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  KOT_User_Facility *facility = holder ? holder->get_KOT_user_facility() : nullptr;
  if (auto *own = facility ? dynamic_cast<KOT_Encoding_Options *>(facility->get_KOT_encoding_options()) : nullptr)
    options = *own->get_KOT_definition_options();
  // Set after the facility's record has been copied in, because that copy replaces the whole
  // record and would undo these two fields.
  options.security_type = KOT_SECURITY_TYPE_CLOSED;
  options.does_keep_silent = 1;
  return options;
}

// Used only to write the text form, which this code does not decode again, so the record is
// returned as found, without the closed type that pasteboard_options sets.
KOT_Encoding_Options_Record pasteboard_text_options(ZQ_Root *document) {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  KOT_User_Facility *facility = holder ? holder->get_KOT_user_facility() : nullptr;
  if (auto *own = facility ? dynamic_cast<KOT_Encoding_Options *>(facility->get_KOT_encoding_options()) : nullptr)
    return *own->get_KOT_text_options();
  return KOT_encoding_options_record_for(KOT_ENCODING_TEXT);
}

// The document manager's representation helper, nil without one.
KOT_Image_Export_Converter *pasteboard_helper_of(KOT_Controls_Holder *document) {
  // The document's own manager comes first, the facility's only when the document has none. A
  // manager that is not a KOT_Document_Manager gives nil, and callers must cope with that.
  KOT_Document_Manager_Interface *manager = document ? document->get_KOTN_document_manager() : nullptr;
  if (!manager) {
    KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
    manager = facility ? facility->get_KOT_document_manager() : nullptr;
  }
  auto *full = dynamic_cast<KOT_Document_Manager *>(manager);
  return full ? dynamic_cast<KOT_Image_Export_Converter *>(full->get_HK_pdf_representation()) : nullptr;
}

// Whether a layer's data map is linear on both axes (pastes move only then).
bool pasteboard_mapping_is_linear(HK_Coordinate_Mapping *mapping) {
  if (!mapping) return false;
  ZQ_Class *cls = mapping->get_KOF_class();
  // The base class must match exactly, while the other two also admit their subclasses. A map that
  // derives from HK_Coordinate_Mapping in some other way therefore counts as not linear.
  return cls == HK_Coordinate_Mapping::KOF_class_record() ||
         mapping->KOF_is_kind_of_class(HK_Linear_Mapping::KOF_class_record()) ||
         mapping->KOF_is_kind_of_class(HK_Page_Point_Mapping::KOF_class_record());
}

// The map the layer's children are drawn through: the layer's own, else
// its current subcoordinate.
HK_Coordinate_Mapping *pasteboard_children_mapping(KOT_Graphic_Master *layer, HK_Coordinate_Mapping *own) {
  if (own) return own;
  auto *draw = layer ? dynamic_cast<HK_Layer_Draw *>(layer->draw_part) : nullptr;
  KOF_Object_Array *maps = draw ? draw->get_HK_subcoordinates() : nullptr;
  // With no subcoordinates the answer is null, which the paste treats as not linear: the graphics
  // then stay where they were decoded.
  if (!maps || maps->length == 0) return nullptr;
  return draw->HK_subcoordinate_at_index(draw->get_HK_current_subcoordinate_index());
}

// Takes the field's address because the old string is released and the new one stored in its
// place, owned by the field. A null text leaves the field null.
void pasteboard_set_text(KOF_Widestring **field, const char *text) {
  ZQ_RELEASE(*field);
  *field = text ? (new KOF_Widestring)->KOF_init_from_utf8(text) : nullptr;
}

// The HK_PASTE_READ values come from HK_decode_outside_graphics and the other statuses from the
// service itself. The text returned is a literal, so the caller releases nothing.
const char *pasteboard_failure_message(uint32_t status) {
  switch (status) {
    case KOT_COPY_READ_EMPTY: return "The graphic did not decode because there is nothing to decode.";
    case HK_PASTE_READ_NOT_A_LIST:
    case HK_PASTE_READ_NO_GRAPHICS:
      return "The graphic did not decode; probably because the graphic was paste to a non-conforming coordinate.";
    default: return "The graphic did not decode due to a system related error.";
  }
}

}  // namespace

// ---- Decoding graphics that came from outside ----

HK_Graphic_List *HK_decode_outside_graphics(KOF_String *data, ZQ_Root *document, KOT_Graphic_Master *parent,
                                            uint32_t *status) {
  // Stays 0 when decoding succeeds. Callers that need no reason may pass null, as the provision
  // does.
  if (status) *status = 0;
  if (!data || data->length == 0) {
    if (status) *status = HK_PASTE_READ_NOT_A_LIST;
    return nullptr;
  }
  ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, document, parent, pasteboard_options(document)));
  // No existing object is passed, unlike in the history's decoding, so a new list is made. The
  // required class is named to the coder, and the cast below still checks the result before it is
  // used as a list.
  ZQ_Root *decoded =
      coder->KOT_decode_root_object_of_class_from_string(nullptr, HK_Graphic_List::KOF_class_record(), data);
  auto *list = dynamic_cast<HK_Graphic_List *>(decoded);
  if (!list) {
    if (decoded) decoded->KOF_release();
    if (status) *status = HK_PASTE_READ_NOT_A_LIST;
    return nullptr;
  }
  // Each element was made from the decodable list as a graphic; anything
  // else in a slot is dropped.
  for (uint32_t i = list->get_HK_graphic_count(); i-- > 0;)
    if (!list->HK_graphic_at_index(i)) list->HK_remove_graphic_at_index(i);
  // The loop above runs from the last slot to the first, so that a removal does not shift slots
  // still to be looked at. A list that held nothing but empty slots arrives here with a count of 0
  // and is refused.
  if (list->get_HK_graphic_count() == 0) {
    list->KOF_release();
    if (status) *status = HK_PASTE_READ_NO_GRAPHICS;
    return nullptr;
  }
  // From here on, releasing the list does not release its graphics. Whoever receives it must call
  // HK_release_all_graphics or pass each reference on, as the paste does to the content index.
  list->set_HK_owns_graphics(0);
  return list;
}

// ---- The provider ----

HK_Layer_Pasteboard_Provider *HK_Layer_Pasteboard_Provider::init_HK_with_layer_edit(HK_Layer_Edit *edit) {
  if (!KOF_init()) return nullptr;
  // The edit part is not retained: the destructor releases the services alone. HK_detach must
  // therefore be called before the edit part goes away.
  layer_edit = edit;
  services = (new KOF_Object_Array)->KOF_init_with_capacity(2);  // retains what it holds
  return this;
}

HK_Layer_Pasteboard_Provider::~HK_Layer_Pasteboard_Provider() { ZQ_RELEASE(services); }

// Keeps each service once, compared by address, however often the layer copies to it. HK_detach
// walks this array, so a service missing from it would go on naming the provider.
void HK_Layer_Pasteboard_Provider::HK_note_service(KOT_Copy_Service *service) {
  if (!service || !services) return;
  for (uint32_t i = 0; i < services->length; ++i)
    if (services->elements[i] == service) return;
  services->KOF_object_array_append_element(service);
}

void HK_Layer_Pasteboard_Provider::HK_detach() {
  // Cleared before the services are told, so that a callback arriving during the walk finds no
  // layer and does nothing.
  layer_edit = nullptr;
  for (uint32_t i = 0; services && i < services->length; ++i)
    static_cast<KOT_Copy_Service *>(services->elements[i])->KOT_forget_provider(this);
}

void HK_Layer_Pasteboard_Provider::KOT_copy_service_lost_ownership(KOT_Copy_Service *service) {
  if (layer_edit) layer_edit->KOT_provider_lost_pasteboard(service);
}

// Runs when a type that was offered but not written is asked for, which can be long after the
// copy. Once detached, it writes nothing.
void HK_Layer_Pasteboard_Provider::KOT_provide_data_of_type_for_copy_service(uint32_t type_index,
                                                                           KOT_Copy_Service *service) {
  if (layer_edit) layer_edit->KOT_provide_data_copy_service(type_index, service);
}

extern "C" void HK_layer_pasteboard_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(HK_Layer_Pasteboard_Provider, KOT_Copy_Service_Provider, {}, {})

// ---- The layer edit part's pasteboard operations ----

ZQ_Root *HK_Layer_Edit::get_HK_copy_service() const {
  // A document that answers with nil is treated like one that does not answer the name at all:
  // both fall back to the facility's service.
  KOT_Controls_Holder *document = edit_document();
  ZQ_Root *service = nullptr;
  if (KOT_send_for(document, "get_KOT_copy_service", '@', &service) && service) return service;
  KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
  return facility ? facility->get_KOT_copy_service() : nullptr;
}

// Reading and pasting compare their service with this result by address to tell a drop from a
// paste, so it must give the same object for the whole of a drag.
ZQ_Root *HK_Layer_Edit::get_HK_drop_copy_service() const {
  ZQ_Root *service = nullptr;
  if (KOT_send_for(edit_document(), "get_KOT_drop_copy_service", '@', &service) && service) return service;
  return KOT_Copy_Service::get_KOT_drag_copy_service();
}

void HK_Layer_Edit::HK_write_selection_to(ZQ_Root *copy_service) {
  auto *service = dynamic_cast<KOT_Copy_Service *>(copy_service);
  if (!service || !selection_list || selection_list->get_HK_graphic_count() == 0) return;
  KOT_Controls_Holder *document = edit_document();
  KOT_Image_Export_Converter *helper = pasteboard_helper_of(document);
  const int32_t image_type = helper ? helper->get_KOT_image_type() : 0;
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init_with_capacity(1024));
  KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(
      selection_list, archive.get(), document, pasteboard_options(document));
  // Checked before anything is declared, so a selection that could not be encoded leaves the
  // service untouched.
  if (archive->length == 0) return;
  // Must come before the added types, since it declares this type as the only one. The additions
  // below then extend that list.
  service->KOT_declare_only_type_index(KOT_COPY_TYPE_DEFINITION);
  switch (image_type) {
    case HK_PASTE_IMAGE_TEXT_ONLY: service->KOT_add_declared_type_index(KOT_COPY_TYPE_STRING); break;
    case HK_PASTE_IMAGE_PDF: service->KOT_add_declared_type_index(KOT_COPY_TYPE_PDF); break;
    case HK_PASTE_IMAGE_TIFF: service->KOT_add_declared_type_index(KOT_COPY_TYPE_TIFF); break;
    // TIFF is offered beside JPEG, and beside PNG below, although the helper makes the other
    // format. KOT_provide_data_copy_service answers such a TIFF request with the helper's own
    // format.
    case HK_PASTE_IMAGE_JPEG:
      service->KOT_add_declared_type_index(KOT_COPY_TYPE_JPEG);
      service->KOT_add_declared_type_index(KOT_COPY_TYPE_TIFF);
      break;
    case HK_PASTE_IMAGE_PNG:
      service->KOT_add_declared_type_index(KOT_COPY_TYPE_PNG);
      service->KOT_add_declared_type_index(KOT_COPY_TYPE_TIFF);
      break;
    default:
      service->KOT_add_declared_type_index(KOT_COPY_TYPE_PDF);
      service->KOT_add_declared_type_index(KOT_COPY_TYPE_STRING);
      break;
  }
  // One provider serves the layer for all its copies and is made at the first one. The service is
  // noted before the offer, so that HK_detach can reach any service that knows the provider.
  if (!pasteboard_provider) pasteboard_provider = (new HK_Layer_Pasteboard_Provider)->init_HK_with_layer_edit(this);
  pasteboard_provider->HK_note_service(service);
  service->KOT_offer_types_with_provider_context(pasteboard_provider, document);
  // Only the definition is written now. The other forms are later made from this archive, so they
  // show the graphics as they were when copied, even if the layer has changed or lost them since.
  service->KOT_write_data_of_type_index(archive.get(), KOT_COPY_TYPE_DEFINITION);
}

// Nothing to undo here: the layer keeps no copy of what it wrote, since provision reads the
// archive back from the service.
void HK_Layer_Edit::KOT_provider_lost_pasteboard(ZQ_Root *) {}

void HK_Layer_Edit::KOT_provide_data_copy_service(uint32_t type, ZQ_Root *copy_service) {
  auto *service = dynamic_cast<KOT_Copy_Service *>(copy_service);
  // The definition was already written at copy time, and the other forms are made from it, so
  // there is nothing to provide for it.
  if (!service || type == KOT_COPY_TYPE_DEFINITION) return;
  KOT_Controls_Holder *document = edit_document();
  KOT_Image_Export_Converter *helper = pasteboard_helper_of(document);
  // The helper's type matters only to a TIFF request. Without a helper it counts as PDF, so such a
  // request renders a real TIFF.
  const int32_t helper_type = helper ? helper->get_KOT_image_type() : HK_PASTE_IMAGE_PDF;
  int32_t output = HK_PASTE_IMAGE_PDF;
  // The result is filed under the type asked for, even when the output differs: a TIFF request
  // with a PNG helper renders PNG but is written as TIFF. Only an unlisted type is changed, to
  // PDF.
  uint32_t written_type = type;
  switch (type) {
    case KOT_COPY_TYPE_STRING: output = HK_PASTE_IMAGE_TEXT_ONLY; break;
    case KOT_COPY_TYPE_PDF: output = HK_PASTE_IMAGE_PDF; break;
    case KOT_COPY_TYPE_TIFF:
      // A TIFF reader receives the helper's bitmap format where it has one.
      output = helper_type == HK_PASTE_IMAGE_JPEG || helper_type == HK_PASTE_IMAGE_PNG ? helper_type
                                                                                     : HK_PASTE_IMAGE_TIFF;
      break;
    case KOT_COPY_TYPE_JPEG: output = HK_PASTE_IMAGE_JPEG; break;
    case KOT_COPY_TYPE_PNG: output = HK_PASTE_IMAGE_PNG; break;
    default: written_type = KOT_COPY_TYPE_PDF; break;
  }
  ZQ_Ref<KOT_Image_Export_Converter> own;
  // Text is encoded straight from the list and needs no helper. For the picture forms, a helper
  // made here is held by own until the method returns.
  if (!helper && output != HK_PASTE_IMAGE_TEXT_ONLY) {
    KOF_console_printf("Document Manager Image Representation Helper is nil.\n");
    // The engine's PDF representation, made by name (it lives above this folder).
    ZQ_Class *cls = KOF_class_from_name(k_pasteboard_pdf_class);
    own.reset(cls ? dynamic_cast<KOT_Image_Export_Converter *>(cls->KOF_alloc()) : nullptr);
    if (own) own->KOT_init_with_user_facility(document ? document->get_KOT_user_facility() : nullptr);
    helper = own.get();
    if (!helper) return;
  }
  // Read from the service rather than from the current selection, which may have changed since the
  // copy.
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init_with_capacity(1024));
  service->KOT_read_data_of_type(archive.get(), KOT_Copy_Service::KOT_type_name_at(KOT_COPY_TYPE_DEFINITION));
  if (archive->length == 0) return;
  ZQ_Ref<HK_Graphic_List> list(HK_decode_outside_graphics(archive.get(), document, hk_master(), nullptr));
  if (!list) return;
  // The decoded graphics are this provision's alone.
  struct Release_Graphics {
    HK_Graphic_List *list;
    // The guard is declared after the list reference and so is destroyed before it, while the list
    // still exists. It also covers the early return on empty data.
    ~Release_Graphics() { list->HK_release_all_graphics(); }
  } release_graphics{list.get()};
  ZQ_Ref<KOF_String> data((new KOF_String)->KOF_init_with_capacity(1024));
  if (output == HK_PASTE_IMAGE_TEXT_ONLY) {
    KOT_Text_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(
        list.get(), data.get(), document, pasteboard_text_options(document));
  } else {
    // The order matters: the decoded graphics pull their data, the bounds are worked out from the
    // result, and only then is the list bound to the helper for drawing.
    list->HK_pull_all_source_data();
    list->HK_recompute_bounds();
    helper->HK_bind_graphic_output(list.get(), document);
    KOT_Graphic_Master *m = hk_master();
    helper->set_KOT_export_widget(m ? m->widget : nullptr);
    switch (output) {
      case HK_PASTE_IMAGE_TIFF: helper->KOT_render_tiff(); break;
      case HK_PASTE_IMAGE_JPEG: helper->KOT_render_jpeg(); break;
      case HK_PASTE_IMAGE_PNG: helper->KOT_render_png(); break;
      default: helper->HK_render(); break;
    }
    if (KOF_String *bytes = helper->get_KOT_path_string())
      data->KOF_copy_characters_length(bytes->characters, bytes->length);
    // The document's helper outlives this call, while the list and its graphics do not. Left
    // bound, it would go on naming released graphics. The rendered bytes were copied out just
    // before.
    helper->HK_bind_graphic_output(nullptr, nullptr);
  }
  if (data->length == 0) return;
  service->KOT_write_data_of_type_index(data.get(), written_type);
}

// Returns a list the caller must release, together with its graphics, or null. The reason for a
// failure to read or decode is left in the service's read status, where HK_paste_from_pasteboard
// looks for it.
HK_Graphic_List *HK_Layer_Edit::HK_read_graphics_from(ZQ_Root *copy_service) {
  auto *service = dynamic_cast<KOT_Copy_Service *>(copy_service);
  if (!service) return nullptr;
  KOT_Controls_Holder *document = edit_document();
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init_with_capacity(1024));
  service->KOT_read_data_of_type(archive.get(), KOT_Copy_Service::KOT_type_name_at(KOT_COPY_TYPE_DEFINITION));
  if (service->get_KOT_read_status() != KOT_COPY_READ_DONE) return nullptr;
  uint32_t status = 0;
  HK_Graphic_List *list = HK_decode_outside_graphics(archive.get(), document, hk_master(), &status);
  if (!list) {
    // Replaces the status of the completed read, which would otherwise report success although no
    // graphic was made.
    service->set_KOT_read_status(status);
    return nullptr;
  }
  KOF_Object_Array *graphics = list->get_HK_graphic_array();
  const uint32_t count = list->get_HK_graphic_count();
  // Each pass finishes for the whole list before the next begins. The graphics may refer to one
  // another, so none updates its data until the references of all have been resolved.
  for (uint32_t i = 0; i < count; ++i) list->HK_graphic_at_index(i)->KOT_resolve_arranger_references(graphics);
  for (uint32_t i = 0; i < count; ++i) list->HK_graphic_at_index(i)->HK_will_update_data();
  for (uint32_t i = 0; i < count; ++i) list->HK_graphic_at_index(i)->HK_did_update_data(1);
  // Dropped graphics may also refer to graphics already in the active layer, so their references
  // are resolved a second time against those. The last update pass waits until this is done.
  if (service == get_HK_drop_copy_service()) {
    KOT_Page_Layer *page = edit_page_layer();
    auto *active = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
    HK_Graphic_List *present = active ? HK_graphic_list_of(active->source_part) : nullptr;
    if (present)
      for (uint32_t i = 0; i < count; ++i)
        list->HK_graphic_at_index(i)->KOT_resolve_arranger_references(present->get_HK_graphic_array());
  }
  for (uint32_t i = 0; i < count; ++i) list->HK_graphic_at_index(i)->HK_did_update_data(3);
  return list;
}

void HK_Layer_Edit::HK_paste_from_pasteboard(ZQ_Root *copy_service) {
  auto *service = dynamic_cast<KOT_Copy_Service *>(copy_service);
  KOT_Graphic_Master *m = hk_master();
  if (!service || !m) return;
  // Makes sure the selection list, content index and other helpers used below exist before
  // anything touches them.
  HK_ensure_edit_helpers();
  ZQ_Ref<HK_Graphic_List> list(HK_read_graphics_from(service));
  uint32_t status = service->get_KOT_read_status();
  // Past the failure branch the list is therefore present and holds at least one graphic, which
  // the offset and the choice of active graphic below rely on.
  if (status == KOT_COPY_READ_DONE && (!list || list->get_HK_graphic_count() == 0)) status = HK_PASTE_READ_NO_GRAPHICS;
  KOT_Page_Layer *page = edit_page_layer();
  if (status != KOT_COPY_READ_DONE) {
    // A failed paste restarts the offsets: the next good paste counts as the first, even if the
    // service's change count is the same.
    paste_repeat_count = 0;
    if (list) list->HK_release_all_graphics();
    KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
    auto *alert = manager ? dynamic_cast<KOT_Alert_Selector *>(manager->KOT_selector_of_class_variant(
                                KOT_Alert_Selector::get_KOT_implementation_class(), 1))
                          : nullptr;
    // Without a page, a selector manager or an alert of this class, the paste ends with no notice.
    // The decoded graphics have already been released.
    if (!alert) return;
    alert->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HK_alert_did_end:"));
    // The notice names no side of the layer to sit on.
    if (KOT_Selector_Presenter_Interface *presenter = KOT_panel_presenter(alert))
      presenter->set_KOT_placement(KOT_EDGE_NONE);
    pasteboard_set_text(&alert->title_string, "Can Not Paste");
    pasteboard_set_text(&alert->message_string, pasteboard_failure_message(status));
    pasteboard_set_text(&alert->first_button_title, "OK");
    alert->KOT_present_at_graphic_in_view(m, page ? page->get_KOT_host_view() : nullptr);
    return;
  }
  // Counts the selection from before the paste. It is still intact when the step is measured
  // below, because HK_deselect_all runs only after that.
  const uint32_t selected = selection_list->get_HK_graphic_count();
  {
    // Recorded before any graphic is added: a sort step captures the content index as it stands,
    // so stepping back to it takes the pasted graphics away again.
    ZQ_Ref<KOF_Widestring> title(
        (new KOF_Widestring)->KOF_init_from_utf8(service == get_HK_drop_copy_service() ? "Drop" : "Paste"));
    // A refused step never stops the paste.
    HK_record_history_type(title.get(), HK_LAYER_HISTORY_SORT);
  }
  const uint32_t change_count = static_cast<uint32_t>(service->get_KOT_change_count());
  // The same contents pasted three times count 1, 2, 3. A new copy changes the service's count,
  // and the next paste starts again at 1.
  if (paste_change_count != change_count) {
    paste_repeat_count = 0;
    paste_change_count = change_count;
  }
  ++paste_repeat_count;

  HK_Coordinate_Mapping *mapping = pasteboard_children_mapping(m, layer_mapping());
  const bool linear = pasteboard_mapping_is_linear(mapping);
  KOT_Point offset{0, 0};
  // On other maps the offset stays zero, since one distance added to the coordinates would not be
  // the same distance on the page everywhere.
  if (linear) {
    KOT_Point step{0, 0};
    const uint32_t a = paste_anchor_index;
    // Both a and a + 1 must be valid positions, so with an anchor of 0 at least two graphics must
    // be selected. Their spacing then becomes the step: corners at (10, 20) and (25, 50) give (15,
    // 30).
    KOT_Graphic_Master *first = selected > a + 1 ? selection_list->HK_graphic_at_index(a) : nullptr;
    KOT_Graphic_Master *second = first ? selection_list->HK_graphic_at_index(a + 1) : nullptr;
    if (first && second && first->bounds_part && second->bounds_part) {
      step.x = second->bounds_part->bounds.reference.minimum.x - first->bounds_part->bounds.reference.minimum.x;
      step.y = second->bounds_part->bounds.reference.minimum.y - first->bounds_part->bounds.reference.minimum.y;
    } else if (KOT_Graphic_Master *pasted = list->HK_graphic_at_index(0); pasted && pasted->bounds_part) {
      const KOT_Point corner = pasted->bounds_part->bounds.reference.minimum;
      KOG_Point p{corner.x, corner.y};
      if (unit_scale) {
        unit_scale->HK_paste_offset_point(&p);
      } else {
        // Without a unit scale nothing snaps: ten device pixels.
        KOG_Point d{10, 10};
        // Turns the ten pixels into the layer's units, in which the corner is given. Below, x is
        // raised and y lowered by the result.
        if (mapping) mapping->HK_scale_size_from_device(&d);
        p.x += d.x;
        p.y -= d.y;
      }
      // The scale moves a position, not a distance, so the step is what is left after taking the
      // corner away: a corner of (3, 4) moved to (20, 30) gives (17, 26).
      step = KOT_Point{p.x - corner.x, p.y - corner.y};
    }
    // Each paste decodes the graphics at their archived place, so the offset is the whole distance
    // from there. With a step of (10, -10), the third paste lands at (30, -30) from the original.
    offset = KOT_Point{step.x * paste_repeat_count, step.y * paste_repeat_count};
  }

  // The old selection is cleared before the loop marks the new graphics as selected, or both would
  // end up selected together.
  forget_active_graphic();
  HK_deselect_all();
  auto *index = static_cast<HK_Layer_Content_Index *>(content_index);
  // One adapter is bound to each graphic in turn, and unbound after the loop so that it does not
  // go on pointing at the last one.
  ZQ_Ref<HK_Frame_Geometry_Adapter> adapter((new HK_Frame_Geometry_Adapter)->KOF_init());
  adapter->set_HK_adapter_pulls_draw_data(1);
  const bool caches_all = page && page->get_KOT_page_cache_mode() == KOT_PAGE_CACHE_ALL;
  const uint32_t count = list->get_HK_graphic_count();
  for (uint32_t i = 0; i < count; ++i) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
    // A graphic may be decoded without an edit part, and it needs one to be selected and edited.
    // If its class names none or the part cannot be set up, the graphic is still pasted, which is
    // why later steps test edit_part again.
    if (!g->edit_part) {
      HK_Class_Information *information = HK_class_information_of(g->get_KOF_class());
      ZQ_Class *edit_class = information ? information->get_HK_edit_class() : nullptr;
      if (ZQ_Root *made = edit_class ? edit_class->KOF_alloc() : nullptr) {
        auto *edit = dynamic_cast<KOT_Graphic_Edit *>(made);
        if (edit && edit->KOT_init_with_master(g)) {
          edit->is_owned = 1;
          g->set_KOT_edit_part(edit);
        } else {
          made->KOF_release();
        }
      }
    }
    if (KOT_Graphic_Edit *edit = g->edit_part) {
      edit->set_KOT_size_state(2);
      edit->set_KOT_is_inspectable(1);
      edit->set_KOT_is_selected(1);
      // Each pasted graphic is selected, but none is being edited yet. The last one alone is given
      // that state after the loop.
      edit->set_KOT_is_being_edited(0);
      edit->set_KOT_does_show_selection(1);
    }
    if (caches_all && g->bounds_part) g->bounds_part->set_KOT_image_cache_state(KOT_IMAGE_CACHE_STALE);
    // The layer's content index takes the decoded reference.
    index->HK_register_graphic(g);
    if (linear) {
      adapter->HK_bind_to_graphic(g);
      adapter->HK_adapter_translate_by(offset);
    } else if (g->draw_part) {
      // On a map that is not linear the adapter never touches the graphic, so its drawing data are
      // pulled here instead.
      g->draw_part->HK_pull_source_data();
    }
  }
  adapter->HK_bind_to_graphic(nullptr);

  ZQ_Root *companion = nullptr;
  KOT_Controls_Holder *document = edit_document();
  if (KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr)
    companion = facility->get_KOT_application_companion();
  KOT_Palette_Resolver *resolver = nullptr;
  KOT_send_for(companion, "get_KOT_palette_resolver", '@', &resolver);
  // Switched off once, before the loop, because the same resolver is passed to every edit part. It
  // stays null when nothing answers the name, and HK_did_edit then receives null.
  if (resolver) resolver->set_KOT_does_resolve_palettes(0);
  for (uint32_t i = 0; i < count; ++i)
    if (KOT_Graphic_Edit *edit = list->HK_graphic_at_index(i)->edit_part) edit->HK_did_edit(resolver);

  active_graphic = list->get_HK_last_graphic();
  if (active_graphic && active_graphic->edit_part) active_graphic->edit_part->set_KOT_is_being_edited(1);
  // Runs once all graphics are registered, moved and updated, since earlier bounds would miss some
  // of them. Inspecting, marking the document changed and redrawing follow, so that they see the
  // finished state.
  index->HK_recompute_all_bounds();
  selection_list->HK_recompute_bounds();
  HK_end_change(1);
  if (document) {
    document->KOTN_inspect_selection();
    document->KOTN_mark_changed();
  }
  if (page) page->KOT_display_all();
}
