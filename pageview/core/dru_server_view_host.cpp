#include "pageview/core/dru_server_view_host.h"

#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"

ZQ_DEFINE_CLASS(DRU_View_Host, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(DRU_Server_View_Host, DRU_View_Host, {}, {})
ZQ_DEFINE_CLASS(DRU_In_Process_View_Host, DRU_View_Host, {}, {})

void DRU_View_Host::DRU_show_view_width_height(ZQ_Root *view, float, float) { shown_view = view; }

DRU_Server_View_Host *DRU_Server_View_Host::KOF_init() {
  DRU_View_Host::KOF_init();
  user_facility = (new KOT_Server_User_Facility)->KOT_init_with_kind(3);
  if (user_facility)
    user_facility->KOT_prepare_resources_mode(user_facility->resource_kind, user_facility->resource_mode);
  controls_holder = static_cast<KOT_Standalone_Controls_Holder *>(
      (new KOT_Standalone_Controls_Holder)->KOT_init_with_user_facility(user_facility));
  return this;
}

DRU_Server_View_Host::~DRU_Server_View_Host() {
  if (auto *host = dynamic_cast<KOT_View_Master *>(shown_view)) (void)host;
  if (controls_holder) controls_holder->KOF_release();
  if (user_facility) user_facility->KOF_release();
}

void DRU_Server_View_Host::DRU_show_view_width_height(ZQ_Root *view, float width, float height) {
  if (auto *master = dynamic_cast<KOT_View_Master *>(view)) {
    KOT_Coordinate_Layer *coordinates = master->get_KOT_coordinate_layer();
    const KOT_Rectangle old_view = coordinates ? coordinates->get_KOT_view_rectangle() : KOT_Rectangle{};
    const KOT_Rectangle page = {{0, 0}, {double(width), double(height)}};
    if (coordinates) coordinates->set_KOT_page_rectangle(page);
    // The page's graphics follow the view from the size they were laid out
    // at (a template book's page) to the asked one, by their own
    // auto-resize flags.
    if (KOT_Page_Swapping_Layer *swapping = master->get_KOT_page_swapping_layer()) {
      swapping->set_KOT_does_track_view_size(1);
      swapping->set_KOT_auto_resize_flags(DRU_VIEW_AUTO_RESIZE_FLAGS);
      swapping->KOT_resize_view_from_to(old_view, page);
    }
    if (coordinates) coordinates->set_KOT_view_rectangle(page);
    if (KOT_Display_Layer *display = master->get_KOT_display_layer()) display->KOT_set_needs_display();
  }
  shown_view = view;
}

DRU_In_Process_View_Host *DRU_In_Process_View_Host::init_DRU_with_user_facility(KOT_User_Facility *facility) {
  DRU_View_Host::KOF_init();
  if (facility) facility->KOF_retain();
  if (user_facility) user_facility->KOF_release();
  user_facility = facility;
  if (controls_holder) controls_holder->KOF_release();
  controls_holder = static_cast<KOT_Standalone_Controls_Holder *>(
      (new KOT_Standalone_Controls_Holder)->KOT_init_with_user_facility(facility));
  return this;
}

DRU_In_Process_View_Host::~DRU_In_Process_View_Host() {
  if (controls_holder) controls_holder->KOF_release();
  if (user_facility) user_facility->KOF_release();
}

void DRU_In_Process_View_Host::DRU_show_view_width_height(ZQ_Root *view, float, float) {
  if (view && view == shown_view) return;
  if (auto *host = dynamic_cast<KOT_Widget_Host_View *>(host_view)) {
    // The host view adopts a reference to the master it hosts (and lets go
    // of it when it goes): it gets one, and gives back the one it held.
    KOT_View_Master *old = host->get_KOT_view_master();
    auto *master = dynamic_cast<KOT_View_Master *>(view);
    if (master && master != old) master->KOF_retain();
    if (master) host->set_KOT_hosted_layer(master);
    else host->set_KOT_view_master(nullptr);
    if (old && old != master) old->KOF_release();
  }
  shown_view = view;
}
