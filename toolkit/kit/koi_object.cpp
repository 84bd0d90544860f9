/*
 * Finds the class a facade stands for, allocates objects of it, and sorts facades into categories.
 * Both allocation functions end in KOI_exposed_class_of, which looks up the facade's
 * KOI_exposed_class class operation by selector and calls it. Nil passes through: a facade that
 * exposes nothing gets no object. Categories come from a table of class names, searched up the
 * superclass chain.
 */
#include "toolkit/kit/koi_object.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_once.h"

#include <cstring>

namespace {
KOT_Once object_once("KOI_Object");
KOT_Once archive_defaults_once("KOT_Archive_Defaults");

}  // namespace

ZQ_DEFINE_CLASS(KOI_Object, ZQ_Root, {}, {})

KOI_Object *KOI_Object::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

ZQ_Class *KOI_Object::KOI_exposed_class() {
  // Nil after the report makes KOI_exposed_alloc_of allocate nothing, so
  // KOI_Object::KOI_exposed_alloc answers nil too.
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("KOI_exposed_class"), nullptr, KOF_note("This method always needs to be overloaded."));
  return nullptr;
}

ZQ_Root *KOI_Object::KOI_exposed_alloc() { return KOI_exposed_alloc_of(KOI_Object::KOF_class_record()); }

namespace {

// Keyed by the class name as text, so the table needs no other facade's header. The text must
// match the class record's name exactly; otherwise the class silently takes its superclass's row.
struct Facade_Category_Row {
  const char *facade;
  KOI_Facade_Category category;
};

// Facades and the category each is written as (the others are answered
// their superclass's row).
const Facade_Category_Row k_facade_categories[] = {
    {"KOI_Responder", KOI_Category},        {"KOI_View", KOI_Category},
    {"KOI_Window", KOI_Category},           {"KOI_Screen", KOI_Cover},
    {"KOI_Panel", KOI_Panel_Cover},         {"KOI_Color_Panel", KOI_Cover},
    {"KOI_Control", KOI_Category},          {"KOI_Button", KOI_Category},
    {"KOI_Box", KOI_Cover},                 {"KOI_Matrix", KOI_Cover},
    {"KOI_Cell", KOI_Cover},                {"KOI_Button_Cell", KOI_Cover},
    {"KOI_Pop_Up_Button", KOI_Cover},       {"KOI_Pop_Up_Button_Cell", KOI_Cover},
    {"KOI_Menu", KOI_Cover},                {"KOI_Menu_Item", KOI_Cover},
    {"KOI_Alert", KOI_Cover},               {"KOI_Notification", KOI_Cover},
    {"KOI_Page_Layout", KOI_Cover},         {"KOI_Text", KOI_Cover},
    {"KOI_Text_View", KOI_Text_View_Cover}, {"KOI_Text_Field", KOI_Category},
    {"KOI_Text_Field_Cell", KOI_Cover},     {"KOI_Scroll_View", KOI_Category},
    {"KOI_Scroller", KOI_Cover},            {"KOI_Slider", KOI_Cover},
    {"KOI_Stepper", KOI_Cover},             {"KOI_Segmented_Control", KOI_Cover},
    {"KOI_Tab_View", KOI_Cover},            {"KOI_Progress_Indicator", KOI_Cover},
    {"KOI_Cursor", KOI_Cover},              {"KOI_Color", KOI_Category},
    {"KOI_Color_Well", KOI_Cover},          {"KOI_Image", KOI_Cover},
    {"KOI_Web_View", KOI_NO_CATEGORY},
};

}  // namespace

KOI_Facade_Category KOI_facade_category_of(ZQ_Class *facade) {
  // The nearest listed class wins: KOI_Menu_Item_Cell has no row, so one step up KOI_Button_Cell
  // gives KOI_Cover. A KOI_NO_CATEGORY row also ends the search, which keeps KOI_Web_View from
  // taking a superclass's category. A class outside the facades runs to the end of its chain.
  for (const ZQ_Class *c = facade; c && c != KOI_Object::KOF_class_record(); c = c->superclass)
    for (const Facade_Category_Row &row : k_facade_categories)
      if (std::strcmp(c->name, row.facade) == 0) return row.category;
  return KOI_NO_CATEGORY;
}

const char *KOI_facade_category_name(KOI_Facade_Category category) {
  switch (category) {
    case KOI_Category: return "KOI_Category";
    case KOI_Cover: return "KOI_Cover";
    case KOI_Panel_Cover: return "KOI_Panel_Cover";
    case KOI_Text_View_Cover: return "KOI_Text_View_Cover";
    case KOI_NO_CATEGORY: break;
  }
  return nullptr;
}

extern "C" {
ZQ_Class *KOI_exposed_class_of(ZQ_Class *facade) {
  if (!facade || !facade->KOF_is_subclass_of_class(KOI_Object::KOF_class_record())) return nullptr;
  const ZQ_Method_Entry *entry = facade->KOF_class_method_for_selector(ZQ_SEL("KOI_exposed_class"));
  ZQ_Class *exposed = nullptr;
  // A class operation has no receiver and this one takes no arguments, hence the two nulls; the
  // result is written through the last pointer. Without an entry, exposed stays nil.
  if (entry) entry->invoke(nullptr, nullptr, &exposed);
  return exposed;
}

ZQ_Root *KOI_exposed_alloc_of(ZQ_Class *facade) {
  ZQ_Class *exposed = KOI_exposed_class_of(facade);
  return exposed ? exposed->KOF_alloc() : nullptr;
}

void KOI_object_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(object_once, [] {});
}

void KOT_archive_defaults_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(archive_defaults_once, [] {});
}
}
