/*
 * Loads graphic documents from a file path for two public objects, a document and a container
 * view, and exports their graphics. Both drop the document they hold, check that the file exists,
 * decode it through public_decode, keep the result and then set up the page's controller, layers
 * and event modes. The document object hands the page's host view back to its caller, while the
 * container view inserts that view into itself and starts the page's animation. Loading must come
 * before export, which does nothing without a graphic document.
 */
#include "engine/panels/zqpublic_graphic_document.h"

#include "engine/canvas/hk_layer_edit.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "foundation/files/kof_file.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

namespace {

// The C++ methods carry a trailing underscore because export is a reserved word in C++; the table
// gives them their plain public name.
const ZQ_Method_Entry k_public_graphic_document_methods[] = {
    ZQ_METHOD("export", &ZQPUBLIC_GraphicDocument::export_),
};
const ZQ_Method_Entry k_public_graphic_container_methods[] = {
    ZQ_METHOD("export", &ZQPUBLIC_GraphicContainerView::export_),
};

}  // namespace

ZQ_DEFINE_CLASS(ZQPUBLIC_GraphicDocument, ZQPUBLIC_Document, k_public_graphic_document_methods, {})
ZQ_DEFINE_CLASS(ZQPUBLIC_GraphicContainerView, ZQPUBLIC_ContainerView, k_public_graphic_container_methods, {})

extern "C" void ZQPUBLIC_graphic_document_class_setup(int32_t) {}

namespace {

// The manager documents are decoded through: the one given, or the user
// facility's plain (interface) document manager.
KOT_Document_Manager_Interface *public_document_manager(ZQ_Root *facility) {
  // A manager passed directly wins over one reached through a facility. An object of neither kind,
  // or null, gives null, which public_decode hands on to the decoder as it is.
  if (auto *manager = dynamic_cast<KOT_Document_Manager_Interface *>(facility)) return manager;
  if (auto *user = dynamic_cast<KOT_User_Facility *>(facility)) return user->get_KOT_plain_document_manager();
  return nullptr;
}

KOT_View_Master *public_view_master(HK_Graphic_Document *document) {
  return document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
}

// The root layer's history is cleared and the active layers get their
// edit helpers, so that the loaded page edits from a clean state.
void public_prepare_layers(KOT_View_Master *view) {
  // Without a view or a root layer there is nothing to prepare, and the active layer is then left
  // alone as well.
  auto *root = view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer()) : nullptr;
  if (!root) return;
  if (root->edit_part) root->edit_part->KOT_history_command_count(1, 0);
  if (auto *edit = dynamic_cast<HK_Layer_Edit *>(root->edit_part)) edit->HK_ensure_edit_helpers();
  KOT_Page_Layer *page = view->get_KOT_page_layer();
  auto *active = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  // The active layer can be another one than the root, so it is looked up and given its helpers
  // separately.
  if (auto *edit = active ? dynamic_cast<HK_Layer_Edit *>(active->edit_part) : nullptr) edit->HK_ensure_edit_helpers();
}

// Decodes the book at the file's path; nil after the console line when
// it does not decode (the file's path is then the main definition file's).
HK_Graphic_Document *public_decode(ZQ_Root *facility, KOF_File *file, uint32_t type) {
  KOT_Document *decoded =
      HK_Graphic_Document::KOTN_decode_document_path_kind_mode(public_document_manager(facility), file, 0, type);
  auto *document = dynamic_cast<HK_Graphic_Document *>(decoded);
  // The decoder hands over a reference, so a document of another class must be released here
  // before it is reported as a failure.
  if (!document && decoded) decoded->KOF_release();
  if (!document)
    KOF_console_printf("Loading document from path: %s\n",
                       file->get_KOF_path() ? KOF_text(file->get_KOF_path()).c_str() : "");
  return document;
}

}  // namespace

// Gathers the leaf graphics below the root layer into a temporary list and passes it, with the
// document, to the shared facility's encoding options. An object that is no graphic document, or
// one without a root layer, is ignored.
void ZQPUBLIC_export_document_graphics(ZQ_Root *document) {
  KOT_View_Master *view = public_view_master(dynamic_cast<HK_Graphic_Document *>(document));
  auto *root = view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer()) : nullptr;
  if (!root) return;
  ZQ_Ref<HK_Graphic_List> list((new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(1024, 0));
  HK_collect_leaf_graphics(list->get_HK_graphic_array(), root);
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  if (auto *options = facility ? dynamic_cast<KOT_Encoding_Options *>(facility->get_KOT_encoding_options()) : nullptr)
    options->KOT_export_graphics_document(list.get(), document);
}

// ---- The public graphic document ----

HK_Graphic_Document *ZQPUBLIC_GraphicDocument::get_HK_graphic_document() {
  return dynamic_cast<HK_Graphic_Document *>(get_KOTN_document());
}

ZQ_Root *ZQPUBLIC_GraphicDocument::KOTN_load_from_data_controller_type_option(KOF_String *data, ZQ_Root *controller,
                                                                              uint32_t type, uint32_t option) {
  // The former document goes first, so a null path, a missing file or a failed decode leaves this
  // object without a document and not with the old one.
  set_KOTN_document(nullptr);
  if (!data) return nullptr;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  // Despite the parameter's name, its text is used as a file path.
  file->KOF_set_path_text(KOF_text(data).c_str());
  file->KOF_refresh_attributes();
  if (!file->get_KOF_exists()) return nullptr;
  ZQ_Ref<HK_Graphic_Document> document(public_decode(get_KOT_public_facility(), file.get(), type));
  if (!document) return nullptr;
  // The local reference ends with this method, so afterwards the document lives through the one
  // kept by this object.
  set_KOTN_document(document.get());
  KOT_View_Master *view = public_view_master(document.get());
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  // Without a page layer none of the page setup below applies, and the caller gets the document's
  // own page view.
  if (!page) return document->get_HK_page_view();
  page->set_KOT_view_controller(controller);
  if (option == 1) page->set_KOT_does_use_event_qualifiers(1);
  public_prepare_layers(view);
  page->set_KOT_event_mode(KOT_EVENT_MODE_ALL);
  // Events go to the page and not to its control layer. The view needs no test here, since the
  // page was reached through it.
  if (KOT_Control_Layer *control = view->get_KOT_control_layer()) control->set_KOT_event_mode(KOT_EVENT_MODE_NONE);
  return page->get_KOT_host_view();
}

void ZQPUBLIC_GraphicDocument::export_() { ZQPUBLIC_export_document_graphics(get_KOTN_document()); }

// ---- The public graphic container view ----

HK_Graphic_Document *ZQPUBLIC_GraphicContainerView::get_HK_graphic_document() {
  return dynamic_cast<HK_Graphic_Document *>(get_KOTN_document());
}

void ZQPUBLIC_GraphicContainerView::KOT_load_container_document(KOF_String *path) {
  KOTN_load_contents_from_path(path);
}

void ZQPUBLIC_GraphicContainerView::KOTN_load_contents_from_path(KOF_String *path) {
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  // Done while the old document is still held, because its page view is reached through it. A view
  // that has since moved to another superview is left where it is.
  if (HK_Graphic_View *old = get_HK_graphic_document() ? get_HK_graphic_document()->get_HK_page_view() : nullptr)
    if (old->get_KOI_superview() == this) old->KOI_remove_from_superview();
  set_KOTN_document(nullptr);
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(path ? KOF_text(path).c_str() : "");
  file->KOF_refresh_attributes();
  // A null path takes the same way out as a missing file: a console line, and a container left
  // empty.
  if (!path || !file->get_KOF_exists()) {
    KOF_console_printf("Loading container contents from path: %s\n", path ? KOF_text(path).c_str() : "");
    return;
  }
  ZQ_Ref<HK_Graphic_Document> document(public_decode(facility, file.get(), ZQPUBLIC_DOCUMENT_TYPE_CONTAINER));
  // public_decode has already written its console line, so there is nothing more to report.
  if (!document) return;
  document->set_KOTN_is_auxiliary(1);
  set_KOTN_document(document.get());
  KOT_View_Master *view = public_view_master(document.get());
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *host = page ? dynamic_cast<KOI_View *>(page->get_KOT_host_view()) : nullptr;
  // The document stays attached even when it has no host view to show, so it can still be
  // exported.
  if (!page || !host) return;
  page->set_KOT_view_controller(controller);
  if (doesForceUseOfEventQualifier == 1) page->set_KOT_does_use_event_qualifiers(1);
  // Read after the line above, so it covers qualifiers forced by the container as well as those
  // the document asked for itself.
  const bool qualifiers = page->get_KOT_does_use_event_qualifiers() != 0;
  public_prepare_layers(view);
  // A page with event qualifiers starts with event mode none, unlike in the document object, where
  // the page gets all events either way.
  page->set_KOT_event_mode(qualifiers ? KOT_EVENT_MODE_NONE : KOT_EVENT_MODE_ALL);
  if (KOT_Control_Layer *control = view->get_KOT_control_layer()) control->set_KOT_event_mode(KOT_EVENT_MODE_NONE);
  // The page view fills the container; a container at most 1 point wide
  // takes the page's size instead.
  const KOT_Rectangle bounds = KOI_bounds;
  // The page view must outlive the moment between leaving its old superview and joining this one;
  // the holder keeps it alive until the method ends.
  ZQ_Ref<KOI_View> held(host);
  host->KOF_retain();  // the reference the holder gives back
  host->KOI_remove_from_superview();
  if (bounds.maximum.x - bounds.minimum.x > 1.0) {
    host->KOI_update_to_frame(bounds);
  } else {
    const KOT_Rectangle page_bounds = host->KOI_bounds;
    // For example, a container at (20, 10) with no width and a page of 640 by 480 gets a frame
    // reaching to (660, 490); its origin does not move.
    KOT_Rectangle frame = get_KOI_frame();
    frame.maximum.x = frame.minimum.x + (page_bounds.maximum.x - page_bounds.minimum.x);
    frame.maximum.y = frame.minimum.y + (page_bounds.maximum.y - page_bounds.minimum.y);
    KOI_update_to_frame(frame);
  }
  // The page view takes over the container's resizing mask, so both follow the same resizing
  // rules.
  host->set_KOI_auto_resizing_mask(get_KOI_auto_resizing_mask());
  // Index 0 puts the page before the subviews the container already has, which keeps them drawn
  // above it.
  if (KOI_subviews_count()) KOI_insert_subview_at_index(host, 0);
  else KOI_add_subview(host);
  // Asked only now, because the enclosing scroll view is found through the superviews and the page
  // view has just been given its new one.
  if (host->KOI_enclosing_scroll_view())
    if (KOT_Page_Swapping_Layer *swapping = view->get_KOT_page_swapping_layer()) swapping->set_KOT_does_scroll(1);
  if (KOT_Animation_Layer *animation = view->get_KOT_animation_layer()) {
    // With qualifiers one step is run by hand under cache mode 0, and mode 3 is set only after it,
    // before the regular animation starts.
    if (qualifiers) {
      page->set_KOT_page_cache_mode(0);
      animation->KOT_perform_animation_step();
      page->set_KOT_page_cache_mode(3);
    }
    // The theme is brought up to date before the animation starts, so its steps already run with
    // the current theme.
    page->KOT_update_interface_theme();
    animation->KOT_start_animation();
  }
}

void ZQPUBLIC_GraphicContainerView::export_() { ZQPUBLIC_export_document_graphics(get_KOTN_document()); }
