/*
 * Keeps a web view as plain data, with nothing fetched or rendered. Loads and simulated
 * navigations share one helper, which asks the delegate first and records the address only when
 * allowed; the loads then store or clear the HTML. Window requests and failures go straight to the
 * delegate and leave the record unchanged.
 */
#include "platform/web/zqp_web_view.h"

struct ZQP_Web_View {
  double width = 0, height = 0;
  ZQP_Web_Delegate delegate;
  std::string html;
  std::string url;
  std::vector<std::string> history;
};

namespace {
bool zqp_web_navigate(ZQP_Web_View *view, const std::string &url, int32_t type, bool main_frame) {
  if (!view) return false;
  // Asked before anything changes, so a refusal leaves address and history as they were. Any
  // answer other than ZQP_NAVIGATION_ALLOW refuses.
  if (view->delegate.decide_policy &&
      view->delegate.decide_policy(view, url, type, main_frame) != ZQP_NAVIGATION_ALLOW)
    return false;
  view->url = url;
  view->history.push_back(url);
  return true;
}
}  // namespace

ZQP_Web_View *ZQP_web_view_create(double width, double height) {
  auto *view = new ZQP_Web_View;
  view->width = width;
  view->height = height;
  return view;
}

void ZQP_web_view_destroy(ZQP_Web_View *view) { delete view; }

void ZQP_web_view_set_delegate(ZQP_Web_View *view, const ZQP_Web_Delegate &delegate) {
  if (view) view->delegate = delegate;
}

bool ZQP_web_view_has_delegate(const ZQP_Web_View *view) {
  return view && (view->delegate.decide_policy || view->delegate.create_window || view->delegate.failed);
}

bool ZQP_web_view_load_html(ZQP_Web_View *view, const std::string &html, const std::string &base_url) {
  // The delegate still sees the previous HTML while it decides. An empty base address enters the
  // history as "about:blank".
  if (!zqp_web_navigate(view, base_url.empty() ? "about:blank" : base_url, ZQP_NAVIGATION_OTHER, true)) return false;
  view->html = html;
  return true;
}

bool ZQP_web_view_load_url(ZQP_Web_View *view, const std::string &url) {
  if (!zqp_web_navigate(view, url, ZQP_NAVIGATION_OTHER, true)) return false;
  // The old HTML does not belong to the new address.
  view->html.clear();
  return true;
}

const std::string &ZQP_web_view_html(const ZQP_Web_View *view) {
  // Static, so that the reference returned for a null view stays valid.
  static const std::string empty;
  return view ? view->html : empty;
}

const std::string &ZQP_web_view_url(const ZQP_Web_View *view) {
  static const std::string empty;
  return view ? view->url : empty;
}

const std::vector<std::string> &ZQP_web_view_history(const ZQP_Web_View *view) {
  static const std::vector<std::string> empty;
  return view ? view->history : empty;
}

bool ZQP_web_view_simulate_navigation(ZQP_Web_View *view, const std::string &url, int32_t type, bool main_frame) {
  return zqp_web_navigate(view, url, type, main_frame);
}

void ZQP_web_view_simulate_new_window(ZQP_Web_View *view, const std::string &url, bool main_frame) {
  if (view && view->delegate.create_window) view->delegate.create_window(view, url, main_frame);
}

void ZQP_web_view_simulate_failure(ZQP_Web_View *view, int32_t code, const std::string &message) {
  if (view && view->delegate.failed) view->delegate.failed(view, code, message);
}
