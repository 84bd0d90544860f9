// A page of a template book shown in a popover next to a view, animated
// while it is shown. The book is found among the owner class's bundle
// resources and loaded into a page widget by a widget loader.
#pragma once

#include "toolkit/model/view/kot_selector_presenter.h"

class KOF_String;

// What loads a template book into a page widget for the popover: the
// book at the path, read for a window type and owner; mode 1 shows the
// background page first. The base reads the book through the document.
class KOT_Widget_Loader : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Widget_Loader)
  // A new page widget (the caller's reference) or nil.
  virtual ZQ_Root *KOT_load_widget_at_path_window_type_owner_mode(KOF_String *path, uint32_t window_type,
                                                                  ZQ_Root *owner, uint32_t mode);
};

class KOT_Document_Popover : public KOT_Popover_Controller {
  ZQ_DECLARE_CLASS(KOT_Document_Popover)

  ZQ_Root *loader = nullptr;       // owned
  ZQ_Root *page_widget = nullptr;  // owned

  // Nil (and "Document popover template not found.") when the owner's
  // bundle has no "zqibook" resource of the name, or when the loader makes
  // no page widget of it.
  virtual KOT_Document_Popover *KOT_init_with_loader_template_name_owner(ZQ_Root *loader, KOF_String *name,
                                                                        ZQ_Root *owner);
  // The base's showing, then the page widget's animation starts.
  uint8_t KOT_show_relative_to_view(ZQ_Root *view) override;
  uint8_t KOT_present_at_in_view_mode(ZQ_Root *graphic, ZQ_Root *view, uint32_t mode) override;
  // Closing stops the animation, clears the page's hover and tells the
  // delegate that the popover closed.
  void KOT_popover_will_close() override;
  void KOT_popover_did_close() override {}

  ZQ_Root *get_KOT_loader() { return loader; }
  ZQ_Root *get_KOT_page_widget() { return page_widget; }

 protected:
  ~KOT_Document_Popover() override;

 private:
  void start_animation();
};
