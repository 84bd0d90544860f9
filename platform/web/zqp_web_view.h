// The web-view model of the headless layer: a view records the HTML it is
// given and the addresses it loads, and asks its delegate about every
// navigation the way a real web view does. Tests act as the user (follow a
// link, submit a form, fail a load) through the simulate calls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum ZQP_Navigation_Type : int32_t {
  ZQP_NAVIGATION_LINK_ACTIVATED = 0,
  ZQP_NAVIGATION_FORM_SUBMITTED = 1,
  ZQP_NAVIGATION_BACK_FORWARD = 2,
  ZQP_NAVIGATION_RELOAD = 3,
  ZQP_NAVIGATION_FORM_RESUBMITTED = 4,
  ZQP_NAVIGATION_OTHER = -1,
};

enum ZQP_Navigation_Policy : int32_t {
  ZQP_NAVIGATION_CANCEL = 0,
  ZQP_NAVIGATION_ALLOW = 1,
};

// The error code of a cancelled navigation.
constexpr int32_t ZQP_NAVIGATION_CANCELLED = -999;

struct ZQP_Web_View;

struct ZQP_Web_Delegate {
  // The policy of a navigation to the address (type, whether its target
  // is the main frame); absent: allowed.
  std::function<int32_t(ZQP_Web_View *, const std::string &url, int32_t type, bool main_frame)> decide_policy;
  // A request for a new window (a target that is not the main frame).
  std::function<void(ZQP_Web_View *, const std::string &url, bool main_frame)> create_window;
  std::function<void(ZQP_Web_View *, int32_t code, const std::string &message)> failed;
};

ZQP_Web_View *ZQP_web_view_create(double width, double height);
void ZQP_web_view_destroy(ZQP_Web_View *view);
// The delegate is copied; an empty one removes it.
void ZQP_web_view_set_delegate(ZQP_Web_View *view, const ZQP_Web_Delegate &delegate);
bool ZQP_web_view_has_delegate(const ZQP_Web_View *view);
// Loads HTML text (a navigation of type other to "about:blank" or the base
// address, decided by the delegate); records it when allowed.
bool ZQP_web_view_load_html(ZQP_Web_View *view, const std::string &html, const std::string &base_url);
// Loads an address (type other).
bool ZQP_web_view_load_url(ZQP_Web_View *view, const std::string &url);
const std::string &ZQP_web_view_html(const ZQP_Web_View *view);
const std::string &ZQP_web_view_url(const ZQP_Web_View *view);
// Every address the view loaded, in order.
const std::vector<std::string> &ZQP_web_view_history(const ZQP_Web_View *view);

// The user's actions: a navigation of the type to the address (the
// delegate decides; an allowed one loads in the view), a window request,
// a failed load. Each answers whether the view loaded the address.
bool ZQP_web_view_simulate_navigation(ZQP_Web_View *view, const std::string &url, int32_t type, bool main_frame);
void ZQP_web_view_simulate_new_window(ZQP_Web_View *view, const std::string &url, bool main_frame);
void ZQP_web_view_simulate_failure(ZQP_Web_View *view, int32_t code, const std::string &message);
