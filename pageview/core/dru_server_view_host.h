// The view hosts: how a maker shows its view. A host shows one view at a
// time and keeps the controls holder under which template books and views
// are made. The server's host belongs to one page-view delegate and is
// handed to every request of that delegate; its image renderer draws the
// shown view into the reply. The in-process host shows views inside a view
// of the application.
#pragma once

#include "foundation/core/zq_root.h"

#include <cstdint>

class KOT_User_Facility;
class KOT_Standalone_Controls_Holder;

// Auto-resize flags (one byte each: x low margin, width, x high margin,
// then y) of a shown view and of a default view's background: flexible
// width and height.
constexpr uint64_t DRU_VIEW_AUTO_RESIZE_FLAGS = 0x100000100ull;

// What a maker asks of whichever host shows its view.
class DRU_View_Host : public ZQ_Root {
  ZQ_DECLARE_CLASS(DRU_View_Host)

  ZQ_Root *host_view = nullptr;   // not owned
  ZQ_Root *shown_view = nullptr;  // not owned: the view master shown now

  // A view (or nil: show nothing) at the size, in points.
  virtual void DRU_show_view_width_height(ZQ_Root *view, float width, float height);
  virtual KOT_Standalone_Controls_Holder *get_DRU_controls_holder() const { return nullptr; }

  ZQ_Root *get_DRU_host_view() const { return host_view; }
  void set_DRU_host_view(ZQ_Root *view) { host_view = view; }
  ZQ_Root *get_DRU_shown_view() const { return shown_view; }
  void set_DRU_shown_view(ZQ_Root *view) { shown_view = view; }
};

class DRU_Server_View_Host : public DRU_View_Host {
  ZQ_DECLARE_CLASS(DRU_Server_View_Host)

  KOT_Standalone_Controls_Holder *controls_holder = nullptr;  // owned
  KOT_User_Facility *user_facility = nullptr;                  // owned

  // A server user facility of kind 3 with its resources, and a controls
  // holder bound to it.
  DRU_Server_View_Host *KOF_init() override;
  // The view's coordinate layer takes the page (0, 0)-(width, height); its
  // page-swapping layer tracks the view size and resizes the view from the
  // old view rectangle to the page, so the page's graphics follow by their
  // auto-resize flags; nil shows nothing.
  void DRU_show_view_width_height(ZQ_Root *view, float width, float height) override;
  KOT_Standalone_Controls_Holder *get_DRU_controls_holder() const override { return controls_holder; }
  KOT_User_Facility *get_DRU_user_facility() const { return user_facility; }

 protected:
  ~DRU_Server_View_Host() override;
};

// The host of requests answered inside the application: a shown view's
// layers are bound to the host view; the size is not used.
class DRU_In_Process_View_Host : public DRU_View_Host {
  ZQ_DECLARE_CLASS(DRU_In_Process_View_Host)

  KOT_User_Facility *user_facility = nullptr;                  // retained
  KOT_Standalone_Controls_Holder *controls_holder = nullptr;  // owned, for that facility

  DRU_In_Process_View_Host *KOF_init() override { return init_DRU_with_user_facility(nullptr); }
  DRU_In_Process_View_Host *init_DRU_with_user_facility(KOT_User_Facility *facility);
  // The view already shown: nothing; another one: bound to the host view
  // (a widget host view); nil: the host view lets go of its view master.
  void DRU_show_view_width_height(ZQ_Root *view, float width, float height) override;
  KOT_Standalone_Controls_Holder *get_DRU_controls_holder() const override { return controls_holder; }
  KOT_User_Facility *get_DRU_user_facility() const { return user_facility; }

 protected:
  ~DRU_In_Process_View_Host() override;
};
