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
//   objects = {                       (optional: objects that are not views)
//   file_manager = {                  (the object's name within the file)
//   object_class = EX_File_Menu_Manager; (a registered layout object class)
//   outlet = EX_file_menu_manager;    (optional: the owner's set_<outlet>:)
//   };
//   };
//   menus = {                         (optional: the main menu's menus, in order)
//   menu_1 = {
//   title = File;
//   delegate = file_manager;          (optional: an object of the file)
//   outlet = EX_window_type_menu;     (optional: set on the delegate, else the owner;
//                                      outlet_owners = "a b" names the objects instead)
//   items = {
//   item_1 = {
//   title = "New"; key = n;           (key: optional key equivalent)
//   action = EX_forward_new_document:; (optional)
//   target = file_manager;            (optional: an object of the file, owner or
//                                      first_responder; default the menu's delegate)
//   tag = 3; state = 1;               (optional)
//   outlet = EX_new_menu_item;        (optional: as a menu's outlet, on the menu's delegate)
//   submenu = { title = ...; ... };   (optional: a menu as above)
//   };
//   item_2 = { separator = YES; };
//   };
//   };
//   };
//   }
//
// A layout holds views, a window, menus or objects, or several of them.
// Its menus become the items of one main menu (appended to `top_level`,
// and handed to the owner's set_KOT_main_menu: when it answers it); each
// object made is appended to `top_level` and, once everything is wired,
// sent awakeFromNib when it answers it. An object whose class is not
// registered for layouts is refused with a report and the rest still loads
// (the answer is then 0), and so is a name that no object of the file has. The window is made deferred and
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
// Lets layouts make objects of the class in their "objects" section (the
// controllers and menu managers an interface file connects).
void KOT_register_layout_object_class(ZQ_Class *cls);
uint8_t KOT_is_layout_object_class(ZQ_Class *cls);
}

// Reads the layout in `bytes`, makes its top-level views (appended to
// `top_level`, one reference each held by the array) and connects outlets
// and actions to `owner`. Answers 1 when the layout read and every view
// named a registered class, else 0 (with reports); views made before a
// refusal stay in `top_level`.
uint8_t KOT_instantiate_layout(KOF_String *bytes, ZQ_Root *owner, KOF_Object_Array *top_level);
