/*
 * Connects the platform's split view to the object system, so that a delegate reached by selector
 * name decides on collapsing, resizing and divider limits. The split view object owns the platform
 * layout and a relay; the layout asks the relay, which turns pane numbers into views and passes
 * the question on, or uses a default when the delegate has no such method. The document window's
 * delegate turns views back into pane numbers and answers for navigator, canvas and inspector.
 * After a resize it also brings the document's navigator and selectors into line with the
 * collapsed panes.
 */
#include "engine/documents/hk_split_view_delegate.h"

#include "foundation/core/zq_method.h"
#include "platform/ui/split/zqp_split_view.h"
#include "toolkit/coding/kot_send_by_name.h"

#include <vector>

namespace {

// Means "not a pane" and has to be tested for before an index is given to the layout.
constexpr uint32_t k_split_no_pane = UINT32_MAX;

// The values are pane indexes in the layout, so the views have to be put into the split view in
// this order.
enum HK_Document_Pane : uint32_t {
  HK_PANE_NAVIGATOR = 0,
  HK_PANE_CANVAS = 1,
  HK_PANE_INSPECTOR = 2,
};

// A null receiver or one without the method is passed over quietly, so callers need no test of
// their own.
void split_view_send(ZQ_Root *receiver, const char *name) {
  if (!receiver) return;
  ZQ_Selector selector = KOF_selector_from_name(name);
  if (receiver->KOF_responds_to_selector(selector))
    receiver->KOF_perform_selector_with_arguments(selector, "v", nullptr, nullptr);
}

// The pane index of a view of this split view, or none.
uint32_t split_view_pane_of(ZQ_Root *split_view, ZQ_Root *subview) {
  auto *view = dynamic_cast<HK_Split_View *>(split_view);
  return view ? view->HK_index_of_view(subview) : k_split_no_pane;
}

}  // namespace

// Puts the platform split view's questions to the delegate object by name.
struct HK_Split_View_Relay : ZQP_Split_View_Delegate {
  // A plain back pointer, not a reference. It stays valid because the split view owns the relay
  // and deletes it in its own destructor.
  HK_Split_View *owner = nullptr;

  // The fallback answers when there is no delegate or it lacks the method. It also seeds the
  // answer, so a call that writes nothing back has the same effect.
  bool ask_flag(const char *name, std::size_t pane, bool fallback) {
    ZQ_Root *delegate = owner->get_HK_delegate();
    ZQ_Selector selector = KOF_selector_from_name(name);
    if (!delegate || !delegate->KOF_responds_to_selector(selector)) return fallback;
    ZQ_Root *split = owner;
    ZQ_Root *view = owner->HK_view_of_pane(uint32_t(pane));
    // The array holds the addresses of the arguments, not their values. The type string names the
    // result first: an unsigned char, then two objects.
    void *args[] = {&split, &view};
    uint8_t answer = fallback;
    delegate->KOF_perform_selector_with_arguments(selector, "C@@", args, &answer);
    return answer != 0;
  }
  double ask_coordinate(const char *name, double proposed, std::size_t divider) {
    ZQ_Root *delegate = owner->get_HK_delegate();
    ZQ_Selector selector = KOF_selector_from_name(name);
    if (!delegate || !delegate->KOF_responds_to_selector(selector)) return proposed;
    ZQ_Root *split = owner;
    // The type string says "q", a 64-bit signed integer, so the divider is widened to exactly that
    // before its address is passed. The order of the arguments must follow "@dq": split view,
    // proposed coordinate, index.
    int64_t index = int64_t(divider);
    void *args[] = {&split, &proposed, &index};
    double answer = proposed;
    delegate->KOF_perform_selector_with_arguments(selector, "d@dq", args, &answer);
    return answer;
  }
  bool can_collapse_pane(ZQP_Split_View &, std::size_t pane) override {
    // Without an answer from the delegate no pane collapses, whereas the resize question below
    // defaults to yes.
    return ask_flag("splitView:canCollapseSubview:", pane, false);
  }
  bool should_adjust_size_of_pane(ZQP_Split_View &, std::size_t pane) override {
    return ask_flag("splitView:shouldAdjustSizeOfSubview:", pane, true);
  }
  double constrain_min_coordinate(ZQP_Split_View &, double proposed, std::size_t divider) override {
    return ask_coordinate("splitView:constrainMinCoordinate:ofSubviewAt:", proposed, divider);
  }
  double constrain_max_coordinate(ZQP_Split_View &, double proposed, std::size_t divider) override {
    return ask_coordinate("splitView:constrainMaxCoordinate:ofSubviewAt:", proposed, divider);
  }
  void did_resize_panes(ZQP_Split_View &) override {
    ZQ_Root *delegate = owner->get_HK_delegate();
    ZQ_Selector selector = KOF_selector_from_name("splitViewDidResizeSubviews:");
    // The split view itself is passed instead of a notification; the document delegate's method
    // accepts either.
    if (delegate && delegate->KOF_responds_to_selector(selector)) delegate->KOF_perform_selector_with_object(selector, owner);
  }
};

extern "C" void HK_split_view_delegate_class_setup(int32_t) {}

// ---- Split view ----

const ZQ_Method_Entry k_split_view_methods[] = {
    ZQ_METHOD("isSubviewCollapsed:", &HK_Split_View::isSubviewCollapsed),
};
ZQ_DEFINE_CLASS(HK_Split_View, ZQ_Root, k_split_view_methods, {})

HK_Split_View *HK_Split_View::HK_init_with_pane_count_width_height(uint32_t count, double width, double height) {
  if (!ZQ_Root::KOF_init()) return nullptr;
  // A repeated init replaces the old pair, so both pointers must be null or valid before the first
  // one.
  delete layout;
  delete relay;
  relay = new HK_Split_View_Relay;
  // Set before the layout gets the relay, because the relay's methods use the owner without a null
  // test.
  relay->owner = this;
  layout = new ZQP_Split_View(count, width, height, 1.0);
  layout->set_delegate(relay);
  return this;
}

HK_Split_View::~HK_Split_View() {
  // The layout keeps views as untyped pointers while this class holds the references, so they are
  // released while the layout can still list them. The layout goes before the relay, since it
  // points to it.
  if (layout) {
    for (std::size_t i = 0; i < layout->pane_count(); ++i)
      if (auto *view = static_cast<ZQ_Root *>(const_cast<void *>(layout->pane_view(i)))) view->KOF_release();
  }
  delete layout;
  delete relay;
}

void HK_Split_View::HK_set_view_of_pane(ZQ_Root *view, uint32_t pane) {
  if (!layout || pane >= layout->pane_count()) return;
  // The new view is retained before the old one is released, so setting the same view again cannot
  // destroy it in between. An invalid pane returned earlier, without taking a reference.
  if (view) view->KOF_retain();
  if (auto *old = static_cast<ZQ_Root *>(const_cast<void *>(layout->pane_view(pane)))) old->KOF_release();
  layout->set_pane_view(pane, view);
}

ZQ_Root *HK_Split_View::HK_view_of_pane(uint32_t pane) {
  // The cast back from an untyped pointer is right only because HK_set_view_of_pane stores a
  // ZQ_Root pointer; storing another pointer type would break it.
  return layout ? static_cast<ZQ_Root *>(const_cast<void *>(layout->pane_view(pane))) : nullptr;
}

uint32_t HK_Split_View::HK_index_of_view(ZQ_Root *view) {
  const std::size_t index = layout ? layout->index_of_view(view) : ZQP_Split_View::npos;
  return index == ZQP_Split_View::npos ? k_split_no_pane : uint32_t(index);
}

uint32_t HK_Split_View::get_HK_pane_count() { return layout ? uint32_t(layout->pane_count()) : 0; }

double HK_Split_View::get_HK_width() { return layout ? layout->width() : 0.0; }

double HK_Split_View::HK_width_of_pane(uint32_t pane) { return layout ? layout->pane_frame(pane).width : 0.0; }

double HK_Split_View::HK_position_of_divider(uint32_t divider) {
  return layout ? layout->divider_position(divider) : 0.0;
}

uint8_t HK_Split_View::isSubviewCollapsed(ZQ_Root *view) {
  const uint32_t pane = HK_index_of_view(view);
  // The pane test also guards the layout: without one, HK_index_of_view finds no pane and the
  // right side is not reached.
  return pane != k_split_no_pane && layout->is_pane_collapsed(pane);
}

void HK_Split_View::HK_set_pane_widths_second_third(double first, double second, double third) {
  if (layout) layout->set_pane_widths({first, second, third});
}

uint8_t HK_Split_View::HK_set_position_of_divider(double position, uint32_t divider) {
  // Answers 0 both when there is no layout and when the layout turns the position down.
  return layout && layout->set_position_of_divider(position, divider);
}

uint8_t HK_Split_View::HK_set_pane_collapsed(uint32_t pane, uint8_t collapsed) {
  return layout && layout->set_pane_collapsed(pane, collapsed != 0);
}

void HK_Split_View::HK_resize_to_width_height(double width, double height) {
  if (layout) layout->resize_to(width, height);
}

// ---- Document window delegate ----

const ZQ_Method_Entry k_document_split_delegate_methods[] = {
    ZQ_METHOD("splitView:canCollapseSubview:", &HKFN_Document_SplitView_Delegate::splitViewCanCollapseSubview),
    ZQ_METHOD("splitView:shouldAdjustSizeOfSubview:",
              &HKFN_Document_SplitView_Delegate::splitViewShouldAdjustSizeOfSubview),
    ZQ_METHOD("splitView:constrainMinCoordinate:ofSubviewAt:",
              &HKFN_Document_SplitView_Delegate::splitViewConstrainMinCoordinateOfSubviewAt),
    ZQ_METHOD("splitView:constrainMaxCoordinate:ofSubviewAt:",
              &HKFN_Document_SplitView_Delegate::splitViewConstrainMaxCoordinateOfSubviewAt),
    ZQ_METHOD("splitViewDidResizeSubviews:", &HKFN_Document_SplitView_Delegate::splitViewDidResizeSubviews),
};
// The names in the table must match those the relay asks for, character by character. A mismatch
// raises no error; the relay just uses its fallback.
ZQ_DEFINE_CLASS(HKFN_Document_SplitView_Delegate, ZQ_Root, k_document_split_delegate_methods, {})

HKFN_Document_SplitView_Delegate *HKFN_Document_SplitView_Delegate::KOF_init() {
  if (!ZQ_Root::KOF_init()) return nullptr;
  // Until a document is set, the resize method returns without doing anything.
  document = nullptr;
  return this;
}

// The canvas can never be collapsed, and neither can a view that is not in the split view.
uint8_t HKFN_Document_SplitView_Delegate::splitViewCanCollapseSubview(ZQ_Root *split_view, ZQ_Root *subview) {
  const uint32_t pane = split_view_pane_of(split_view, subview);
  return pane == HK_PANE_NAVIGATOR || pane == HK_PANE_INSPECTOR;
}

uint8_t HKFN_Document_SplitView_Delegate::splitViewShouldAdjustSizeOfSubview(ZQ_Root *split_view,
                                                                            ZQ_Root *subview) {
  const uint32_t pane = split_view_pane_of(split_view, subview);
  if (pane == HK_PANE_NAVIGATOR || pane == HK_PANE_CANVAS) return 1;
  if (pane != HK_PANE_INSPECTOR) return 0;
  // The inspector gives way only while it is wider than its minimum; at exactly the minimum the
  // answer is no. The static cast holds because a real pane index came back only after the same
  // object passed a dynamic cast.
  return static_cast<HK_Split_View *>(split_view)->HK_width_of_pane(pane) > HKFN_SPLIT_INSPECTOR_MIN;
}

double HKFN_Document_SplitView_Delegate::splitViewConstrainMinCoordinateOfSubviewAt(ZQ_Root *, double,
                                                                                   int64_t index) {
  // The index counts dividers, not panes, and the answer replaces the proposed limit instead of
  // narrowing it.
  if (index == 0) return HKFN_SPLIT_NAVIGATOR_MIN;
  if (index == 1 || index == 2) return HKFN_SPLIT_CANVAS_MIN;
  return HKFN_SPLIT_OTHER_LIMIT;
}

double HKFN_Document_SplitView_Delegate::splitViewConstrainMaxCoordinateOfSubviewAt(ZQ_Root *split_view, double,
                                                                                   int64_t index) {
  auto *view = dynamic_cast<HK_Split_View *>(split_view);
  // The limits follow the current width. At a width of 1000, divider 1 may go no further than 1000
  // less HKFN_SPLIT_INSPECTOR_MIN, which keeps that much for the inspector. Something other than a
  // split view counts as width 0.
  const double w = view ? view->get_HK_width() : 0.0;
  if (index == 0) return w - HKFN_SPLIT_NAVIGATOR_TRAIL;
  if (index == 1) return w - HKFN_SPLIT_INSPECTOR_MIN;
  if (index == 2) return w;
  return HKFN_SPLIT_OTHER_LIMIT;
}

void HKFN_Document_SplitView_Delegate::splitViewDidResizeSubviews(ZQ_Root *notification) {
  auto *split_view = dynamic_cast<HK_Split_View *>(notification);
  // The relay passes the split view directly; any other sender may pass a notification, whose
  // object is then asked for.
  if (!split_view) {
    ZQ_Root *object = nullptr;
    KOT_send_for(notification, "get_KOF_object", '@', &object);
    split_view = dynamic_cast<HK_Split_View *>(object);
  }
  if (!split_view || !document) return;
  const bool navigator_collapsed = split_view->isSubviewCollapsed(split_view->HK_view_of_pane(HK_PANE_NAVIGATOR));
  ZQ_Root *navigator = nullptr;
  KOT_send_for(document, "get_HK_shared_navigator", '@', &navigator);
  uint8_t showing = 0;
  // The navigator is told only when its showing flag differs from the pane, so further resizes do
  // not send the setter again. If the flag cannot be read, the navigator is left alone.
  if (navigator && KOT_send_for(navigator, "get_HK_is_showing", 'C', &showing) &&
      showing != uint8_t(!navigator_collapsed)) {
    uint8_t flag = uint8_t(!navigator_collapsed);
    void *args[] = {&flag};
    navigator->KOF_perform_selector_with_arguments(KOF_selector_from_name("set_HK_is_showing:"), "vC", args,
                                                   nullptr);
  }
  // A collapsed inspector also closes the selectors in the document's attachment list; nothing is
  // sent to reopen them when the pane comes back.
  if (split_view->isSubviewCollapsed(split_view->HK_view_of_pane(HK_PANE_INSPECTOR))) {
    ZQ_Root *selectors = nullptr;
    KOT_send_for(document, "get_KOT_attachment_list", '@', &selectors);
    split_view_send(selectors, "KOT_close_selectors");
  }
  // Sent on every resize that gets this far, whether or not a pane is collapsed.
  split_view_send(document, "KOT_end_editing");
}
