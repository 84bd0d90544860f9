// Interface files ("nib" resources) as layouts in the system's text
// dictionary format, read with the dictionary coder:
//
//   {
//   layout_views = {
//   view_1 = {
//   view_class = KOI_View;          (a registered layout view class)
//   frame = 10 20 110 70;           (minimum x, y, maximum x, y)
//   registration_name = title;      (optional)
//   auto_resizing_mask = 18;        (optional)
//   hidden = YES;                   (optional)
//   tag = 7;                        (optional: views that answer set_KOI_tag:)
//   outlet = title_view;            (optional: the owner's set_<outlet>:)
//   action = take_title:;           (optional, with target = owner or first_responder)
//   subviews = { view_1 = {...}; }; (optional, back to front)
//   };
//   };
//   layout_window = {                 (optional: one window)
//   window_class = KOI_Window;        (a registered layout window class)
//   content_rectangle = 0 0 612 792;
//   style_mask = 15; backing_type = 0; (optional, 0 without)
//   minimum_size = 300 300;           (optional)
//   outlet = window;                  (optional: the owner's set_<outlet>:)
//   content_views = { view_1 = {...}; }; (optional: added to the content view)
//   };
//   }
//
// A layout holds views, a window or both. The window is made deferred and
// keeps itself (released when closed), as windows made in code do; a
// layout that fails closes it. Only registered view classes are made; any other class name is refused
// with a report and its view (with its subviews) is left out. Nesting is
// limited; every count and text comes from the coder's checked parse.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Object_Array;
class KOF_String;

extern "C" {
// Lets layouts make views of the class (a KOI_View subclass); the view
// facades are registered from the start.
void KOT_register_layout_view_class(ZQ_Class *cls);
uint8_t KOT_is_layout_view_class(ZQ_Class *cls);
// Lets layouts make windows of the class (a KOI_Window subclass); the
// model window is registered from the start.
void KOT_register_layout_window_class(ZQ_Class *cls);
uint8_t KOT_is_layout_window_class(ZQ_Class *cls);
}

// Reads the layout in `bytes`, makes its top-level views (appended to
// `top_level`, one reference each held by the array) and connects outlets
// and actions to `owner`. Answers 1 when the layout read and every view
// named a registered class, else 0 (with reports); views made before a
// refusal stay in `top_level`.
uint8_t KOT_instantiate_layout(KOF_String *bytes, ZQ_Root *owner, KOF_Object_Array *top_level);
