/*
 * Turns a template book into the content of a popover and ties the page's animation to the popover
 * being shown. The initialiser finds the book through the bundle of the owner's class, has the
 * loader make a page widget, and gives that widget's host view to the base popover. From then on
 * the popover holds the widget: a successful showing starts its animation layer and closing stops
 * it. The layers are driven by operation name through the loose-send helpers.
 */
#include "toolkit/documents/kot_document_popover.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/documents/internal/kot_loose_send.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_layers.h"

ZQ_DEFINE_CLASS(KOT_Widget_Loader, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Document_Popover, KOT_Popover_Controller, {}, {})

ZQ_Root *KOT_Widget_Loader::KOT_load_widget_at_path_window_type_owner_mode(KOF_String *path, uint32_t,
                                                                          ZQ_Root *, uint32_t mode) {
  if (!path) return nullptr;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->set_KOF_path(path);
  // The window type and owner are ignored here, and no holder is passed. Only mode 1 goes on as 1;
  // a mode of 2, for instance, becomes 0.
  return KOT_Document::KOTN_load_widget_from_file_holder_mode(file.get(), nullptr, mode == 1 ? 1 : 0);
}

namespace {

// The view the page widget is drawn in (its page layer's host view).
KOI_View *document_popover_host_view(ZQ_Root *widget) {
  return dynamic_cast<KOI_View *>(kot_loose_object(kot_widget_page_layer(widget), "get_KOT_host_view"));
}

}  // namespace

// On failure the object releases itself and returns nil, so a caller must go on with the returned
// pointer and not the one it sent this to.
KOT_Document_Popover *KOT_Document_Popover::KOT_init_with_loader_template_name_owner(ZQ_Root *widget_loader,
                                                                                    KOF_String *name,
                                                                                    ZQ_Root *owner) {
  ZQ_Ref<KOT_Bundle_Loader> bundle((new KOT_Bundle_Loader)->KOT_init_for_class(owner ? owner->get_KOF_class() : nullptr));
  KOF_String *path = name ? bundle->KOT_path_for_book_resource_in_directory(name, nullptr) : nullptr;
  ZQ_Root *widget = nullptr;
  if (path) {
    // A nil loader or one of another type clears the path, so the report below says "not found";
    // "could not be loaded" is left for a loader that ran and returned nil.
    if (auto *typed = dynamic_cast<KOT_Widget_Loader *>(widget_loader))
      widget = typed->KOT_load_widget_at_path_window_type_owner_mode(path, KOT_WINDOW_TYPE_POPOVER_TEMPLATE, owner, 1);
    else
      path = nullptr;
  }
  if (!widget) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOT_init_with_loader:template_name:owner:"), this,
        KOF_note(path ? "Document popover template could not be loaded." : "Document popover template not found."));
    KOF_release();
    return nullptr;
  }
  KOT_init_with_content(document_popover_host_view(widget));
  // The loader is retained because the caller keeps its own reference, while the widget already
  // comes with one for this object and is stored without a retain.
  if (widget_loader) widget_loader->KOF_retain();
  loader = widget_loader;
  page_widget = widget;
  ZQ_Root *page_layer = kot_widget_page_layer(widget);
  kot_loose_with_number(page_layer, "KOT_set_popover_mode:", 1);
  if (KOI_View *host = document_popover_host_view(widget); host && host->KOI_enclosing_scroll_view())
    kot_loose_with_number(kot_widget_page_swapping_layer(widget), "set_KOT_does_scroll:", 1);
  if (kot_loose_number(page_layer, "get_KOT_does_use_event_qualifiers", 0)) {
    // The animation step runs while the cache mode is 0, and the mode becomes 2 only after it, so
    // these three calls must stay in this order.
    kot_loose_with_number(page_layer, "set_KOT_page_cache_mode:", 0);
    kot_loose_void(kot_widget_animation_layer(widget), "KOT_perform_animation_step");
    kot_loose_with_number(page_layer, "set_KOT_page_cache_mode:", 2);
  }
  return this;
}

KOT_Document_Popover::~KOT_Document_Popover() {
  ZQ_RELEASE(page_widget);
  ZQ_RELEASE(loader);
}

void KOT_Document_Popover::start_animation() {
  kot_loose_void(kot_widget_animation_layer(page_widget), "KOT_start_animation");
}

uint8_t KOT_Document_Popover::KOT_show_relative_to_view(ZQ_Root *view) {
  const uint8_t shown = KOT_Popover_Controller::KOT_show_relative_to_view(view);
  // A showing that the base refuses leaves the animation stopped.
  if (shown) start_animation();
  return shown;
}

uint8_t KOT_Document_Popover::KOT_present_at_in_view_mode(ZQ_Root *graphic, ZQ_Root *view, uint32_t mode) {
  const uint8_t shown = KOT_Popover_Controller::KOT_present_at_in_view_mode(graphic, view, mode);
  if (shown) start_animation();
  return shown;
}

void KOT_Document_Popover::KOT_popover_will_close() {
  kot_loose_with_number(kot_widget_animation_layer(page_widget), "KOT_stop_animation:", 0);
  kot_loose_with_object(kot_widget_page_layer(page_widget), "KOT_window_mouse_moved_using_record:", nullptr);
  // The delegate gets its did-close message here, during the will-close step; the override of
  // KOT_popover_did_close is empty and sends nothing further.
  kot_loose_with_object(get_KOT_popover_delegate(), "KOT_popover_did_close:", this);
}
