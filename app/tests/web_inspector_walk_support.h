// What an inspector page shows a browser user, read from the page's views:
// each control of the page's layers (text fields, pop-ups, buttons, wells,
// steppers, sliders, dials, tables) with its title and its value, and the
// labels that title the rows. The walk of the inspector pages reads it.
#pragma once

#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/kinds/hk_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/public/zqpublic_controls.h"
#include "engine/public/zqpublic_data_table.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <set>
#include <string>
#include <vector>

namespace web_inspector_walk {

enum class Control_Kind { title, field, popup, button, well, stepper, slider, dial, table, other };

struct Shown_Control {
  Control_Kind kind = Control_Kind::other;
  std::string name;   // the registration name, when the graphic has one
  std::string value;  // a field's text, a pop-up's chosen title, a button's title
  uint32_t items = 0;  // a pop-up's items
  bool pulls_down = false;  // a pull-down menu (its items come when it opens)
};

struct Shown_Page {
  std::vector<Shown_Control> controls;
  uint32_t count(Control_Kind kind) const {
    uint32_t n = 0;
    for (const Shown_Control &control : controls) n += control.kind == kind;
    return n;
  }
  // The controls that take a value (not the titles).
  uint32_t valued() const {
    uint32_t n = 0;
    for (const Shown_Control &control : controls) n += control.kind != Control_Kind::title && control.kind != Control_Kind::other;
    return n;
  }
  // The valued controls that show nothing: a field without text, a pop-up
  // without items or without a chosen title, a button without a title.
  std::vector<std::string> blank() const {
    std::vector<std::string> names;
    for (const Shown_Control &control : controls) {
      const bool empty_value = control.value.find_first_not_of(' ') == std::string::npos;
      if ((control.kind == Control_Kind::popup && !control.pulls_down && empty_value) ||
          (control.kind == Control_Kind::button && empty_value))
        names.push_back(control.name.empty() ? "?" : control.name);
    }
    return names;
  }
  std::vector<std::string> titles() const {
    std::vector<std::string> texts;
    for (const Shown_Control &control : controls)
      if (control.kind == Control_Kind::title && control.value.find_first_not_of(' ') != std::string::npos)
        texts.push_back(control.value);
    return texts;
  }
};

inline std::string wide_text(KOF_Widestring *text) { return text ? text->KOF_utf8_value() : std::string(); }

inline std::string graphic_name(KOT_Graphic_Master *graphic) {
  KOT_Graphic_Edit *edit = graphic ? graphic->get_KOT_edit_part() : nullptr;
  KOF_String *name = edit ? edit->get_KOT_registration_name() : nullptr;
  return name ? KOF_text(name) : std::string();
}

inline void read_graphic(KOT_Graphic_Master *graphic, Shown_Page &page) {
  if (!graphic || !graphic->draw_part || !graphic->draw_part->get_KOT_does_draw()) return;
  Shown_Control control;
  control.name = graphic_name(graphic);
  KOT_Graphic_Script *script = graphic->get_KOT_script_part();
  ZQ_Root *object = script ? script->get_KOT_public_object() : nullptr;
  if (auto *label = dynamic_cast<HK_Label *>(graphic)) {
    auto *source = dynamic_cast<HK_Label_Source *>(label->source_part);
    control.kind = Control_Kind::title;
    control.value = source ? wide_text(source->get_HK_text()) : "";
  } else if (auto *adapter = dynamic_cast<HK_Adapter_Graphic *>(graphic)) {
    auto *field = dynamic_cast<KOI_Text_Field *>(adapter->get_HK_adapter_value());
    if (!field) return;
    control.kind = Control_Kind::field;
    control.value = wide_text(field->KOI_widestring_value());
  } else if (dynamic_cast<ZQPUBLIC_Menu *>(object)) {
    control.kind = Control_Kind::popup;
    if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(object)) {
      control.items = popup->get_HK_item_count();
      control.pulls_down = popup->get_HK_pulls_down() != 0;
      control.value = wide_text(popup->HK_primary_title(nullptr));
      // A menu of actions without items yet shows the title on its bezel.
      KOT_Graphic_Master *label = popup->get_HK_label();
      auto *text = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
      if (control.items == 0 && text) control.value = wide_text(text->get_HK_text());
    }
  } else if (dynamic_cast<ZQPUBLIC_Stepper *>(object)) {
    control.kind = Control_Kind::stepper;
    control.value = "+-";
  } else if (dynamic_cast<ZQPUBLIC_Button *>(object)) {
    control.kind = Control_Kind::button;
    auto *shown = dynamic_cast<HK_Public_Graphic_Interface *>(object);
    auto *behavior = shown ? dynamic_cast<HK_Button_Behavior *>(shown->get_HK_control_behavior()) : nullptr;
    control.value = behavior ? wide_text(behavior->HK_primary_title(nullptr)) : "";
  } else if (dynamic_cast<ZQPUBLIC_ColorWell *>(object)) {
    control.kind = Control_Kind::well;
    control.value = "colour";
  } else if (dynamic_cast<ZQPUBLIC_Slider *>(object)) {
    control.kind = Control_Kind::slider;
    control.value = "slider";
  } else if (dynamic_cast<ZQPUBLIC_Dial *>(object)) {
    control.kind = Control_Kind::dial;
    control.value = "dial";
  } else if (dynamic_cast<ZQPUBLIC_DataTable *>(object)) {
    control.kind = Control_Kind::table;
    control.value = "table";
  } else {
    control.kind = Control_Kind::other;
  }
  page.controls.push_back(control);
}

// The controls of the view's pages and of the pages of the views inside it.
inline void read_view(ZQ_Root *root, Shown_Page &page, std::set<ZQ_Root *> &seen) {
  auto *view = dynamic_cast<KOI_View *>(root);
  if (!view || !seen.insert(view).second || view->get_KOI_is_hidden()) return;
  if (KOT_View_Master *master = HK_panel_view_master(view)) {
    KOT_Page_Layer *layer = master->get_KOT_page_layer();
    auto *active = layer ? dynamic_cast<KOT_Graphic_Master *>(layer->get_KOT_active_layer()) : nullptr;
    HK_Graphic_List *list = active ? HK_children_of(active) : nullptr;
    for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) read_graphic(list->HK_graphic_at_index(i), page);
  }
  KOF_Object_Array *subviews = view->get_KOI_subviews();
  for (uint32_t i = 0; subviews && i < subviews->length; ++i) read_view(subviews->elements[i], page, seen);
}

// The behaviour of the control of the view's pages (or of the pages of the
// views inside it) registered under the name; nil when there is none.
inline HK_Control_Qualifier *find_control(ZQ_Root *root, const std::string &name,
                                          std::set<ZQ_Root *> *seen = nullptr) {
  std::set<ZQ_Root *> own;
  if (!seen) seen = &own;
  auto *view = dynamic_cast<KOI_View *>(root);
  if (!view || !seen->insert(view).second) return nullptr;
  if (KOT_View_Master *master = HK_panel_view_master(view)) {
    KOT_Page_Layer *layer = master->get_KOT_page_layer();
    auto *active = layer ? dynamic_cast<KOT_Graphic_Master *>(layer->get_KOT_active_layer()) : nullptr;
    HK_Graphic_List *list = active ? HK_children_of(active) : nullptr;
    for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) {
      KOT_Graphic_Master *graphic = list->HK_graphic_at_index(i);
      KOT_Graphic_Script *script = graphic ? graphic->get_KOT_script_part() : nullptr;
      auto *shown = script ? dynamic_cast<HK_Public_Graphic_Interface *>(script->get_KOT_public_object()) : nullptr;
      if (graphic_name(graphic) == name && shown)
        return dynamic_cast<HK_Control_Qualifier *>(shown->get_HK_control_behavior());
    }
  }
  KOF_Object_Array *subviews = view->get_KOI_subviews();
  for (uint32_t i = 0; subviews && i < subviews->length; ++i)
    if (HK_Control_Qualifier *found = find_control(subviews->elements[i], name, seen)) return found;
  return nullptr;
}

inline HK_Popup_Button_Qualifier *find_popup(ZQ_Root *root, const std::string &name) {
  return dynamic_cast<HK_Popup_Button_Qualifier *>(find_control(root, name));
}

inline Shown_Page read_page(ZQ_Root *view) {
  Shown_Page page;
  std::set<ZQ_Root *> seen;
  read_view(view, page, seen);
  return page;
}

}  // namespace web_inspector_walk
