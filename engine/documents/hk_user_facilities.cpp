/*
 * Sets up the state that a user facility of the engine hands out, and makes tool prototypes on
 * demand. Initialisation runs from the toolkit class through the graphics facility to the screen
 * facility, and each level fills fields that are still empty, so a second call keeps what the
 * first one made. A prototype request looks in the per-class slot list, and on a miss makes the
 * hidden document, builds the graphic under that document's active layer, stores it in the slot
 * and registers it with the layer's index. The screen facility adds the companion, traits and
 * cursors, and passes colour and theme changes on to a visible shared inspector.
 */
#include "engine/documents/hk_user_facilities.h"

#include "engine/canvas/hk_layer_content_index.h"
#include "engine/parts/hk_graphic_edit.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/documents/kot_application_delegate.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <vector>

namespace {

// A document manager of the registered class for the facility.
KOT_Document_Manager_Interface *facility_new_manager(KOT_User_Facility *facility, bool plain) {
  // A plain manager uses the toolkit's own class whatever the application registered; otherwise
  // the registered class is asked for.
  ZQ_Class *cls = plain ? KOT_Document_Manager::KOF_class_record()
                        : KOT_Document_Manager_Interface::get_KOT_implementation_class();
  // A missing class, or one that does not derive from KOT_Document_Manager, is replaced by the
  // toolkit's class. The static_cast on the allocated object depends on this test.
  if (!cls || !cls->KOF_is_subclass_of_class(KOT_Document_Manager::KOF_class_record()))
    cls = KOT_Document_Manager::KOF_class_record();
  return static_cast<KOT_Document_Manager *>(cls->KOF_alloc())->KOT_init_with_user_facility(facility);
}

// A companion class of the application's own, or nil: the interface and
// the toolkit's plain companion (what the look-up falls back to) do not
// count as registered.
ZQ_Class *facility_registered_companion_class() {
  ZQ_Class *cls = KOT_Application_Companion_Interface::get_KOT_implementation_class();
  if (!cls || cls == KOT_Application_Companion_Interface::KOF_class_record()) return nullptr;
  if (cls == KOF_class_from_name("KOT_Application_Companion")) return nullptr;
  // A class from outside the companion hierarchy is turned down here, which lets
  // KOT_init_with_kind cast the allocated object without checking it again.
  return cls->KOF_is_subclass_of_class(KOT_Application_Companion_Interface::KOF_class_record()) ? cls : nullptr;
}

// The prototype joins its parent layer's index.
void facility_register_prototype(KOT_Graphic_Master *prototype, ZQ_Root *parent) {
  // A nil parent, or one that is not a graphic master, ends the call before the extra reference is
  // taken, so the retain below is matched by a registration.
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(parent);
  if (!layer) return;
  ZQ_Ref<HK_Layer_Content_Index> index((new HK_Layer_Content_Index)->init_HK_with_graphic(layer));
  // The layer's lists hold a reference of their own, let go with the
  // hidden document; the prototype table keeps the facility's.
  prototype->KOF_retain();
  index->HK_register_graphic(prototype);
}

}  // namespace

extern "C" void HK_graphics_user_facility_class_setup(int32_t) {}
extern "C" void HK_screen_user_facility_class_setup(int32_t) {}

// ---------------------------------------------------------------------------
// HK_Graphics_User_Facility

ZQ_DEFINE_CLASS(HK_Graphics_User_Facility, KOT_User_Facility, {}, {})

HK_Graphics_User_Facility *HK_Graphics_User_Facility::KOT_init_with_kind(uint32_t new_kind) {
  // The kind decides how much is built. A renderer gets the plain document manager and nothing
  // more, a local or remote facility gets the full set, and other kinds keep just what the toolkit
  // class set up.
  KOT_User_Facility::KOT_init_with_kind(new_kind);
  if (new_kind == KOT_FACILITY_RENDERER) {
    if (!plain_document_manager) plain_document_manager = facility_new_manager(this, true);
    return this;
  }
  if (new_kind != KOT_FACILITY_LOCAL && new_kind != KOT_FACILITY_REMOTE) return this;
  if (!document_manager) document_manager = facility_new_manager(this, false);
  if (!plain_document_manager) plain_document_manager = facility_new_manager(this, true);
  if (!prototype_document_manager) prototype_document_manager = facility_new_manager(this, false);
  // A sorted copy of the editor registry's classes, each with an empty
  // slot for its editors.
  if (KOF_Pointer_Array *registry = KOT_Editor_Information::get_KOT_registry_classes(); registry && !editor_classes) {
    std::vector<void *> sorted;
    for (uint32_t i = 0; i < registry->length; ++i)
      if (registry->elements[i]) sorted.push_back(registry->elements[i]);
    // Classes are ordered by address, so a class's position can differ from one run to the next
    // and must not be stored.
    std::sort(sorted.begin(), sorted.end(),
              [](void *a, void *b) { return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b); });
    // The extra one keeps the requested capacity above zero when the registry holds no classes.
    editor_classes = (new KOF_Pointer_Array)->KOF_init_with_capacity(uint32_t(sorted.size()) + 1);
    editor_lists = (new KOF_Object_Array)->KOF_init_with_capacity(uint32_t(sorted.size()) + 1);
    for (void *cls : sorted) {
      // Both arrays grow in the same step, so index i in editor_lists belongs to the class at
      // index i in editor_classes. Adding to one without the other would shift the pairs.
      KOF_pointer_array_append(editor_classes, cls);
      KOF_object_array_append(editor_lists, nullptr);
    }
  }
  if (!event_loop)
    event_loop = static_cast<KOT_Application_Event_Loop *>(
        (new KOT_Application_Event_Loop)->KOT_init_with_user_facility_holder(this, nullptr));
  if (!prototype_keys) prototype_keys = (new KOF_Pointer_Array)->KOF_init_with_capacity(128);
  if (!prototype_lists) prototype_lists = (new KOF_Object_Array)->KOF_init_with_capacity(128);
  return this;
}

// The document is cached only after it has been created and appended. A call that fails earlier
// returns nil and leaves the field empty, so the next request tries again.
ZQ_Root *HK_Graphics_User_Facility::HK_prototype_document() {
  if (prototype_document) return prototype_document;
  auto *manager = dynamic_cast<KOT_Document_Manager *>(prototype_document_manager);
  if (!manager) return nullptr;
  // The engine's graphic document (until it is loaded, prototypes are made
  // without a parent layer).
  ZQ_Class *cls = manager->get_KOTN_document_class();
  // The manager's own document class comes first; the engine's class is looked up by name when the
  // manager has none.
  if (!cls) cls = KOF_class_from_name("HK_Graphic_Document");
  if (!cls) return nullptr;
  KOT_Document *document = manager->KOTN_create_document_path_kind(cls, nullptr, KOT_WINDOW_TYPE_POPOVER_TEMPLATE);
  if (!document) return nullptr;
  manager->KOTN_append_document(document);  // the manager keeps the reference
  manager->set_KOTN_current_document(document);
  prototype_document = document;
  return document;
}

// Returns the cached prototype when the slot is filled; otherwise builds one and fills the slot.
// Variants 0 to 31 pass the first test and 32 is refused, and the list's own length is checked as
// well before it is indexed.
ZQ_Root *HK_Graphics_User_Facility::KOT_prototype_for_class_variant(ZQ_Class *cls, uint32_t variant) {
  if (variant >= HK_TOOL_VARIANT_COUNT || !cls) return nullptr;
  KOF_Object_Array *slots = KOT_prototype_list_for_class(cls);
  if (!slots || variant >= slots->length) return nullptr;
  if (ZQ_Root *made = slots->elements[variant]) return made;
  // Each step to the active layer may come up empty: no document, no view master or no page layer.
  // The parent then stays nil, the graphic is made without a layer, and
  // facility_register_prototype does nothing.
  auto *document = dynamic_cast<KOT_Controls_Holder *>(HK_prototype_document());
  ZQ_Root *parent = nullptr;
  if (auto *view_master = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr)
    if (KOT_Page_Layer *page_layer = view_master->get_KOT_page_layer()) parent = page_layer->get_KOT_active_layer();
  ZQ_Ref<ZQ_Root> graphic(HK_Graphic_Edit::HK_new_graphic_of_kind_variant_parent(cls, variant, parent));
  auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic.get());
  if (!master) return nullptr;
  // The slot holds what the edit part returns from KOT_mark_as_prototype, or the graphic itself
  // when it has no edit part. The layer index is given the graphic in both cases.
  ZQ_Root *prototype = master->edit_part ? master->edit_part->KOT_mark_as_prototype() : master;
  KOF_object_array_set(slots, variant, prototype);
  facility_register_prototype(master, parent);
  return prototype;
}

// ---------------------------------------------------------------------------
// HK_Screen_User_Facility

ZQ_DEFINE_CLASS(HK_Screen_User_Facility, HK_Graphics_User_Facility, {}, {})

HK_Screen_User_Facility *HK_Screen_User_Facility::KOT_init_with_kind(uint32_t new_kind) {
  // The device fields below are written on each call and for each kind, after the base class has
  // run, so they replace values set there.
  HK_Graphics_User_Facility::KOT_init_with_kind(new_kind);
  agent_type = 0;
  agent_style_type = HK_DEVICE_DESKTOP;
  resource_kind = 1;  // the system type
  if (!application_companion) {
    if (ZQ_Class *cls = facility_registered_companion_class()) {
      auto *companion = static_cast<KOT_Application_Companion_Interface *>(cls->KOF_alloc());
      companion->KOT_init_with_user_facility(this);
      // The field is set before KOT_make_layers runs, so code reached from there can already find
      // the companion through the facility.
      application_companion = companion;
      companion->KOT_make_layers();
    }
  }
  if (!client_traits) client_traits = (new KOT_Local_Client_Traits)->KOF_init();
  // Native cursors depend on the companion: a facility for which no companion class is registered
  // gets no cursor set here.
  if (application_companion && !cursor_set)
    cursor_set = (new KOT_Native_Cursor_Set)->KOT_init_with_owner_holder(this, nullptr);
  return this;
}

// A nil delegate, a nil inspector, another inspector kind or a hidden window all give nil. A
// non-nil result has passed the cast to KOT_Inspector_Controller, which is why the two callers can
// use static_cast.
ZQ_Root *HK_Screen_User_Facility::visible_shared_inspector() {
  auto *delegate = dynamic_cast<KOT_Application_Delegate *>(application_delegate);
  auto *inspector = delegate ? dynamic_cast<KOT_Inspector_Controller *>(delegate->get_KOT_shared_inspector()) : nullptr;
  if (!inspector || inspector->get_KOT_inspector_kind() != 3) return nullptr;
  auto *window = dynamic_cast<KOI_Window *>(inspector->get_KOTN_window());
  return window && window->get_KOI_is_visible() ? inspector : nullptr;
}

// The base class handles the state first, then the inspector gets the same state if it is showing.
// A hidden inspector is not told.
void HK_Screen_User_Facility::KOT_broadcast_color_state(ZQ_Root *state) {
  HK_Graphics_User_Facility::KOT_broadcast_color_state(state);
  if (auto *inspector = static_cast<KOT_Inspector_Controller *>(visible_shared_inspector()))
    inspector->KOT_broadcast_color_state(state);
}

void HK_Screen_User_Facility::KOT_apply_interface_theme() {
  HK_Graphics_User_Facility::KOT_apply_interface_theme();
  if (auto *inspector = static_cast<KOT_Inspector_Controller *>(visible_shared_inspector()))
    inspector->KOT_broadcast_interface_theme();
}

ZQ_Root *HK_Screen_User_Facility::get_KOT_copy_service() {
  // A served user keeps a store of its own (owned, released with the
  // facility): the system pasteboard is never shared between users.
  if (kind != KOT_FACILITY_LOCAL) return HK_Graphics_User_Facility::get_KOT_copy_service();
  // The general service is fetched on the first request and the same pointer is returned
  // afterwards.
  if (!copy_service) copy_service = KOT_Copy_Service::get_KOT_general_copy_service();  // shared, not owned
  return copy_service;
}

uint8_t HK_Screen_User_Facility::KOT_open_url(KOF_String *url) {
  return KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_open_url(url);
}

// The answer is written into the event record rather than returned. An object that is not an event
// record is left alone.
void HK_Screen_User_Facility::KOT_mouse_location_in_window_of(ZQ_Root *object) {
  auto *record = dynamic_cast<KOT_Event_Record *>(object);
  if (!record) return;
  auto *view = dynamic_cast<KOI_View *>(record->get_KOT_view());
  ZQ_Root *window = view ? view->get_KOI_window() : nullptr;
  // The window is stored even when it is nil, which clears one left from earlier; the location is
  // then set to 0, 0 so that the two fields agree.
  record->set_KOT_window(window);
  // The headless window layer keeps the pointer in window coordinates.
  record->set_KOT_location(window ? KOT_Event_Record::KOT_last_mouse_location() : KOT_Point{0, 0});
}
