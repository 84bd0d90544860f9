/*
 * Runs one cell of a tool palette: the cell number and the selector's tool lists give a
 * descriptor, which supplies the cell's texts and picture. init_HK_with_master does the first
 * setup and asks for another repetition while the grid has room; reset later brings the cell up to
 * date by the selector's redraw reason. Hits and hovers compare the cell with the selector's tool
 * index, and a hit on another cell selects its tool there. These paths share the look field:
 * set_look skips an unchanged look, and the disabled look turns hits away.
 */
#include "engine/panels/hkfn_graphic_selector_cell.h"

#include "engine/controls/hk_button_behavior.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_image.h"
#include "engine/panels/hk_graphic_selector.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstring>
#include <iterator>
#include <string>

// The cell's program sends reset by its plain name on every step of the page.
const ZQ_Method_Entry k_selector_cell_methods[] = {
    ZQ_METHOD("reset", &HKFN_Graphic_Selector_Cell_State::reset),
};
ZQ_DEFINE_CLASS(HKFN_Graphic_Selector_Cell_State, ZQPUBLIC_Group, k_selector_cell_methods, {})

// The template's program runs protected: reset is what it may send a cell.
extern "C" void HKFN_graphic_selector_cell_class_setup(int32_t phase) {
  // Registration happens in phase 1 alone; a call for another phase leaves the table of public
  // operations untouched.
  if (phase != 1) return;
  HK_register_public_operations(HKFN_Graphic_Selector_Cell_State::KOF_class_record(), k_selector_cell_methods,
                                std::size(k_selector_cell_methods));
}

namespace {

// Gives null both for a missing graphic and for one whose edit part is of another class, so
// callers can pass cell_child's result straight in and test once.
HK_Graphic_Edit *selector_cell_edit_of(KOT_Graphic_Master *graphic) {
  return graphic ? dynamic_cast<HK_Graphic_Edit *>(graphic->edit_part) : nullptr;
}

// What the Dynamic Load cell says to a viewer in a browser.
constexpr const char k_dynamic_load_unavailable[] =
    "A graphic bundle loads only into the program on its own computer:\nnot available in a browser.";

}  // namespace

// The selector is borrowed from the page and is not released here; the tool tip string is the
// cell's own.
HKFN_Graphic_Selector_Cell_State::~HKFN_Graphic_Selector_Cell_State() { ZQ_RELEASE(tool_tip); }

// The returned string belongs to the cell and is released by the next call that builds a tip, so a
// caller that keeps it longer needs its own reference. Null means there was neither a title nor a
// message.
KOF_String *HKFN_Graphic_Selector_Cell_State::get_HK_tool_tip() {
  uint32_t variant = 0;
  HK_Kind_Descriptor *descriptor = HKFN_descriptor_for_selector_cell_variant(selector, HKFN_cell_number(), &variant);
  KOF_Widestring *kind_title = descriptor ? descriptor->HK_title_at(variant) : nullptr;
  const std::string title = kind_title ? kind_title->KOF_utf8_value() : std::string();
  std::string tip = hitTitle && hitTitle->length ? KOF_text(hitTitle) : title;
  // An identifier that is a class's name says less than the kind's title.
  if (tip.find('_') != std::string::npos && tip.find(' ') == std::string::npos && !title.empty()) tip = title;
  std::string message = hitMessage && hitMessage->length ? KOF_text(hitMessage) : std::string();
  // The test for an empty title also protects title[0]: strchr would find the terminating zero of
  // "AEIOU" and count it as a vowel.
  if (message.empty() && !title.empty())
    message = std::string("Select To Create ") + (std::strchr("AEIOU", title[0]) ? "An " : "A ") + title + ".";
  // Descriptions may hold line breaks, as the Dynamic Load text does; the tip has to stay on one
  // line.
  for (char &c : message)
    if (c == '\n') c = ' ';
  if (!tip.empty() && !message.empty()) tip += ": ";
  tip += message;
  if (tip.empty()) return nullptr;
  ZQ_RELEASE(tool_tip);
  tool_tip = KOF_new_string(tip);
  return tool_tip;
}

// True for a non-local viewer when the cell resolves to the HK_Dynamic_Edit descriptor. That
// includes a slot whose class could not be found, because the lookup falls back to the same
// descriptor. With no facility at all the viewer counts as local and the result is false.
bool HKFN_Graphic_Selector_Cell_State::loads_nothing_here() {
  // The viewer: the selector's facility, else the one of the document the
  // palette is on board of.
  auto *facility = selector ? dynamic_cast<KOT_User_Facility *>(selector->get_KOT_user_facility()) : nullptr;
  auto *document = selector ? dynamic_cast<KOT_Controls_Holder *>(selector->get_HK_on_board_document()) : nullptr;
  if (!facility && document) facility = dynamic_cast<KOT_User_Facility *>(document->get_KOT_user_facility());
  if (!facility || facility->get_KOF_kind() == KOT_FACILITY_LOCAL) return false;
  HK_Kind_Descriptor *descriptor = HKFN_descriptor_for_selector_cell_variant(selector, HKFN_cell_number(), nullptr);
  // Descriptors are compared by address, and the null test comes first so that two failed lookups
  // do not count as a match.
  return descriptor && descriptor == HK_kind_descriptor_of_class(KOF_class_from_name("HK_Dynamic_Edit"));
}

KOT_Graphic_Master *HKFN_Graphic_Selector_Cell_State::HK_make_master_with_parent(KOT_Graphic_Master *parent) {
  HK_Class_Information *information = HK_Group::HK_class_information();
  return information ? information->HK_new_graphic_with_parent(parent) : nullptr;
}

ZQ_Root *HKFN_Graphic_Selector_Cell_State::ZQPUBLIC_stored(ZQ_Root *context) {
  return HK_public_object_of_own_class_for_context(KOF_class_record(), context);
}

// Numbers start at 1: a recursion count of 0 is raised to 1. The tool index used elsewhere is this
// number minus one, so cell 1 stands for tool index 0.
uint32_t HKFN_Graphic_Selector_Cell_State::HKFN_cell_number() {
  const uint32_t count = recursionCount();
  return count ? count : 1;
}

ZQ_Root *HKFN_Graphic_Selector_Cell_State::get_HKFN_selector() { return selector; }

// Children are found by position, frame at 0 and picture at 1, so the order inside the group must
// not change. A missing group, list or child gives null.
KOT_Graphic_Master *HKFN_Graphic_Selector_Cell_State::cell_child(uint32_t index) {
  auto *group = dynamic_cast<KOT_Graphic_Master *>(get_KOT_graphic_master());
  HK_Graphic_List *children = group ? HK_children_of(group) : nullptr;
  return children && index < children->get_HK_graphic_count() ? children->HK_graphic_at_index(index) : nullptr;
}

uint32_t HKFN_Graphic_Selector_Cell_State::page_theme() {
  KOT_Page_Layer *page = HK_page_layer();
  return page ? page->get_KOT_interface_theme_type() : 0;
}

HK_Kind_Descriptor *HKFN_Graphic_Selector_Cell_State::HKFN_descriptor_for_selector_cell_variant(HKFN_Graphic_Selector *selector,
                                                                               uint32_t number, uint32_t *variant) {
  // Cleared first, so the early returns and the final fallback report variant 0 without further
  // work.
  if (variant) *variant = 0;
  if (number <= 1) return HK_kind_descriptor_of_class(KOF_class_from_name("HK_Layer_Edit"));
  if (number == 2) return HK_kind_descriptor_of_class(KOF_class_from_name("HK_Magnifier_Tool"));
  // Cell 5, for instance, is slot 5 - 3 = 2 of the tool lists. The returns above have already
  // taken numbers 0 to 2, which would wrap round in this unsigned subtraction.
  const uint32_t slot = number - 1 - HK_TOOL_FIRST_SLOT;
  KOF_Pointer_Array *classes = selector ? selector->get_HK_tool_classes() : nullptr;
  KOF_Unsigned_Array *variants = selector ? selector->get_HK_tool_variants() : nullptr;
  KOF_String_List *names = selector ? selector->get_HK_tool_class_names() : nullptr;
  ZQ_Class *cls = classes && slot < classes->length ? static_cast<ZQ_Class *>(classes->elements[slot]) : nullptr;
  // The name is looked up only when the class list has no entry for the slot, so a tool known by
  // name alone still resolves once its class can be found.
  if (!cls && names && slot < names->length) cls = KOF_class_from_name(KOF_text(names->elements[slot]).c_str());
  HK_Class_Information *information = HK_class_information_of(cls);
  HK_Kind_Descriptor *descriptor = information ? HK_kind_descriptor_of_class(information->get_HK_edit_class()) : nullptr;
  if (descriptor) {
    // The variant is written only together with the slot's own descriptor; it would mean nothing
    // for the fallback kind below.
    if (variant && variants && slot < variants->length) *variant = variants->elements[slot];
    return descriptor;
  }
  return HK_kind_descriptor_of_class(KOF_class_from_name("HK_Dynamic_Edit"));
}

HKFN_Graphic_Selector_Cell_State *HKFN_Graphic_Selector_Cell_State::init_HK_with_master(ZQ_Root *master) {
  ZQPUBLIC_Group::init_HK_with_master(master);
  // Unset differs from the value of each real look, so the first set_look after this is carried
  // out and not skipped as unchanged.
  look = HKFN_CELL_LOOK_UNSET;
  // Without a master the cell stays unplaced, and a later reset runs this method again once there
  // is one.
  if (!master) return this;
  placed = 1;
  const uint32_t k = HKFN_cell_number();
  // The selector has to be known before the descriptor lookup, loads_nothing_here and
  // show_for_selection, all of which read it.
  selector = dynamic_cast<HKFN_Graphic_Selector *>(controller());
  uint32_t variant = 0;
  if (HK_Kind_Descriptor *descriptor = HKFN_descriptor_for_selector_cell_variant(selector, k, &variant)) {
    // The template's texts give way to those of the tool. A kind that lacks one of them gets no
    // replacement here, and get_HK_tool_tip then falls back on the kind's title.
    ZQ_RELEASE(hitTitle);
    ZQ_RELEASE(hitMessage);
    if (KOF_Widestring *title = descriptor->HK_identifier_at(variant)) hitTitle = KOF_new_string(title->KOF_utf8_value());
    if (KOF_Widestring *message = descriptor->HK_tool_description_at(variant))
      hitMessage = KOF_new_string(message->KOF_utf8_value());
  }
  // Comes after the descriptor's texts so that this message replaces the tool's usual description.
  if (loads_nothing_here()) {
    ZQ_RELEASE(hitMessage);
    hitMessage = KOF_new_string(k_dynamic_load_unavailable);
  }
  const uint32_t theme = page_theme();
  HKFN_load_image_for_theme(theme);
  // The grid: the page's sides in whole cells.
  auto *group = dynamic_cast<KOT_Graphic_Master *>(get_KOT_graphic_master());
  auto *view = group ? dynamic_cast<KOT_View_Master *>(group->widget) : nullptr;
  KOT_Coordinate_Layer *coordinates = view ? view->get_KOT_coordinate_layer() : nullptr;
  const KOT_Rectangle r = coordinates ? coordinates->get_KOT_view_rectangle() : KOT_Rectangle{};
  const double w = r.maximum.x - r.minimum.x, h = r.maximum.y - r.minimum.y;
  const KOT_Point centre = HKFN_Graphic_Selector::HKFN_cell_center_for_number_width_height(k, w, h);
  if (group) moveCenterToXValueYValue(centre.x, centre.y);
  // Kept so that reset can tell when the page has changed its shape and the cell must move.
  placed_width = w, placed_height = h;
  // Each cell asks for just the next one. With room for 12 cells, numbers 1 to 11 recur and number
  // 12 stops the chain.
  if (k < HKFN_Graphic_Selector::HKFN_cell_count_for_width_height(w, h)) recur();
  else stopRecur();
  if (HK_Graphic_Edit *frame = selector_cell_edit_of(cell_child(0))) frame->HK_set_highlight(theme);
  // Runs last because it needs the selector, and because in the dark theme it may replace the
  // picture loaded above with the one for the chosen look.
  show_for_selection();
  return this;
}

KOT_Graphic_Master *HKFN_Graphic_Selector_Cell_State::HK_replica_graphic() { return HK_copy_engine_graphic(); }

// Walks from the cell's group to its owner and back down to a sibling. The index is zero-based
// like the tool index, so performHit can pass the tool index directly as long as the cells' order
// in the owner's list follows their numbers. A break anywhere on the way gives null.
ZQ_Root *HKFN_Graphic_Selector_Cell_State::HKFN_cell_object_at(uint32_t index) {
  auto *group = dynamic_cast<KOT_Graphic_Master *>(get_KOT_graphic_master());
  KOT_Graphic_Master *owner = group ? group->get_KOT_owner_graphic() : nullptr;
  HK_Graphic_List *list = owner ? HK_children_of(owner) : nullptr;
  KOT_Graphic_Master *graphic = list && index < list->get_HK_graphic_count() ? list->HK_graphic_at_index(index) : nullptr;
  KOT_Graphic_Script *script = graphic ? graphic->get_KOT_script_part() : nullptr;
  return script ? script->get_KOT_public_object() : nullptr;
}

// Looks the descriptor up afresh on each call, so a slot whose class or variant has changed shows
// its new picture. Without an image child or a descriptor the current picture stays.
void HKFN_Graphic_Selector_Cell_State::HKFN_load_image_for_theme(uint32_t theme) {
  KOT_Graphic_Master *image = cell_child(1);
  auto *draw = image ? dynamic_cast<HK_Image_Draw *>(image->draw_part) : nullptr;
  if (!draw) return;
  uint32_t variant = 0;
  HK_Kind_Descriptor *descriptor = HKFN_descriptor_for_selector_cell_variant(selector, HKFN_cell_number(), &variant);
  if (!descriptor) return;
  // A viewer that is not the local user is given the tool picture's path
  // on the page-view server; its served page carries the picture itself
  // as well (the bundle's picture, drawn into the page as the desktop
  // draws it), so the palette shows without a request per cell.
  auto *facility = selector ? dynamic_cast<KOT_User_Facility *>(selector->get_KOT_user_facility()) : nullptr;
  if (facility && facility->get_KOF_kind() != KOT_FACILITY_LOCAL) {
    draw->set_HK_image_path(descriptor->HK_selector_image_path_for_at(variant, theme));
    draw->set_HK_image_scaling(3);
    // This size stands when the descriptor yields no picture; a new picture set below brings its
    // own size.
    draw->set_HK_image_width_height(256, 256);
  }
  auto *picture = dynamic_cast<KOI_Image *>(descriptor->HK_set_selection_image_at(variant, theme));
  // Setting the same picture again would only throw away the cached drawing, so nothing more is
  // done.
  if (!picture || picture == draw->get_HK_image()) return;
  // The image part takes over one reference, and this retain supplies it; without it the
  // descriptor's picture would be released once too often.
  picture->KOF_retain();
  draw->set_HK_image(picture);  // takes the reference, releases the one before
  draw->set_HK_image_scaling(3);
  draw->set_HK_image_width_height(picture->KOI_length.x, picture->KOI_length.y);
  // The cached drawing still shows the former picture, so it is dropped once the new one and its
  // size are in place.
  if (image->bounds_part) image->bounds_part->KOT_invalidate_image_cache();
}

// ---- Looks ----

void HKFN_Graphic_Selector_Cell_State::set_look(uint32_t value, uint32_t emphasis, uint32_t image_theme) {
  if (look == value) return;
  if (HK_Graphic_Edit *frame = selector_cell_edit_of(cell_child(0))) frame->HK_set_emphasis(emphasis);
  if (image_theme && page_theme() == HKFN_SELECTOR_DARK_THEME) HKFN_load_image_for_theme(image_theme);
  look = value;
}

// In the dark theme the normal look takes the picture for theme 4, while the selected and hover
// looks take the one for theme 3.
void HKFN_Graphic_Selector_Cell_State::HKFN_show_normal() { set_look(HKFN_CELL_LOOK_NORMAL, 2, 4); }
void HKFN_Graphic_Selector_Cell_State::HKFN_show_selected_locked() { set_look(HKFN_CELL_LOOK_SELECTED_LOCKED, 6, 3); }
void HKFN_Graphic_Selector_Cell_State::HKFN_show_selected() { set_look(HKFN_CELL_LOOK_SELECTED, 5, 3); }
void HKFN_Graphic_Selector_Cell_State::HKFN_show_hover() { set_look(HKFN_CELL_LOOK_HOVER, 4, 3); }

// Besides the frame's emphasis this look dims the picture to 0.4. No other look touches the
// opacity, so reset has to raise it again when the cell comes back into use.
void HKFN_Graphic_Selector_Cell_State::HKFN_show_disabled() {
  if (look == HKFN_CELL_LOOK_DISABLED) return;
  set_look(HKFN_CELL_LOOK_DISABLED, 8, 0);
  KOT_Graphic_Master *image = cell_child(1);
  if (auto *draw = image ? dynamic_cast<HK_Image_Draw *>(image->draw_part) : nullptr) draw->set_HK_image_opacity(0.4);
}

void HKFN_Graphic_Selector_Cell_State::show_chosen() {
  if (selector && selector->get_HK_tool_locked()) HKFN_show_selected_locked();
  else HKFN_show_selected();
}

// The order of the tests is the priority: a tool that cannot load here is disabled even when it is
// the selected one, and the magnifier is disabled for lack of magnification only when it is not
// selected. Without a selector the cell looks normal.
void HKFN_Graphic_Selector_Cell_State::show_for_selection() {
  const uint32_t n = HKFN_cell_number() - 1;
  if (loads_nothing_here()) HKFN_show_disabled();
  else if (selector && n == selector->get_HK_tool_index()) show_chosen();
  else if (n == HK_TOOL_MAGNIFIER && selector && !selector->get_HK_magnification()) HKFN_show_disabled();
  else HKFN_show_normal();
}

// ---- Events ----

void HKFN_Graphic_Selector_Cell_State::reset() {
  if (!placed) {
    // Initialising already places and dresses the cell, so this step ends here and redraw reasons
    // count from the next one.
    if (get_KOT_graphic_master()) init_HK_with_master(get_KOT_graphic_master());
    return;
  }
  // A page that changed its shape since (a palette laid along a column
  // instead of a row) puts the cell in its place of the new grid.
  {
    auto *group = dynamic_cast<KOT_Graphic_Master *>(get_KOT_graphic_master());
    auto *view = group ? dynamic_cast<KOT_View_Master *>(group->widget) : nullptr;
    KOT_Coordinate_Layer *coordinates = view ? view->get_KOT_coordinate_layer() : nullptr;
    const KOT_Rectangle r = coordinates ? coordinates->get_KOT_view_rectangle() : KOT_Rectangle{};
    const double w = r.maximum.x - r.minimum.x, h = r.maximum.y - r.minimum.y;
    // A page without a size yet is ignored, and the cell keeps its place. The exact comparison of
    // doubles works because the stored sides come from the same subtraction on the same rectangle.
    if (group && w > 0 && h > 0 && (w != placed_width || h != placed_height)) {
      const KOT_Point centre = HKFN_Graphic_Selector::HKFN_cell_center_for_number_width_height(HKFN_cell_number(), w, h);
      moveCenterToXValueYValue(centre.x, centre.y);
      placed_width = w, placed_height = h;
    }
  }
  if (!selector) return;
  const uint8_t reason = selector->get_HKFN_redraw_reason();
  // Reasons are compared as a range, so this test depends on the order of the redraw constants; a
  // reason added between these two would also restore the opacity.
  if (reason >= HKFN_REDRAW_SELECTION && reason <= HKFN_REDRAW_TOOLS_USABLE && look == HKFN_CELL_LOOK_DISABLED &&
      !loads_nothing_here()) {
    KOT_Graphic_Master *image = cell_child(1);
    if (auto *draw = image ? dynamic_cast<HK_Image_Draw *>(image->draw_part) : nullptr) draw->set_HK_image_opacity(1.0);
  }
  const uint32_t n = HKFN_cell_number() - 1;
  switch (reason) {
    case HKFN_REDRAW_SELECTION:
      show_for_selection();
      break;
    case HKFN_REDRAW_TOOL_CLASS:
      // The selected slot has been given another class, so just the cell standing for it needs a
      // new picture.
      if (n == selector->get_HK_tool_index()) HKFN_load_image_for_theme(page_theme());
      break;
    case HKFN_REDRAW_TOOLS_USABLE:
      // Forgetting the look makes show_for_selection set emphasis and picture again, even if the
      // cell ends up with the look it had before.
      look = HKFN_CELL_LOOK_UNSET;
      HKFN_load_image_for_theme(page_theme());
      show_for_selection();
      break;
    case HKFN_REDRAW_TOOLS_UNUSABLE:
      HKFN_show_disabled();
      break;
    default:
      break;
  }
}

void HKFN_Graphic_Selector_Cell_State::redisplay_page() {
  KOT_Page_Layer *page = HK_page_layer();
  if (!page) return;
  auto *group = dynamic_cast<KOT_Graphic_Master *>(get_KOT_graphic_master());
  auto *view = group ? dynamic_cast<KOT_View_Master *>(group->widget) : nullptr;
  // The step comes before the display so that what changes during it is included in the same
  // redraw.
  if (KOT_Animation_Layer *animation = view ? view->get_KOT_animation_layer() : nullptr)
    animation->KOT_perform_animation_step();
  page->KOT_display_all();
}

void HKFN_Graphic_Selector_Cell_State::make_cursor_current(bool selection_cursor) {
  KOT_Page_Layer *page = HK_page_layer();
  auto *holder = page ? dynamic_cast<KOT_Controls_Holder *>(page->get_KOT_document()) : nullptr;
  auto *cursors = holder ? dynamic_cast<KOT_Cursor_Set *>(holder->get_KOT_cursor_set()) : nullptr;
  if (!cursors) return;
  // Starts as null so that there is a defined value to pass on when the owner has no edit part.
  ZQ_Root *cursor = nullptr;
  if (selection_cursor) {
    cursor = cursors->get_KOT_selection_cursor();
  } else {
    auto *group = dynamic_cast<KOT_Graphic_Master *>(get_KOT_graphic_master());
    KOT_Graphic_Master *owner = group ? group->get_KOT_owner_graphic() : nullptr;
    KOT_send_for(owner ? owner->get_KOT_edit_part() : nullptr, "get_HK_current_cursor", '@', &cursor);
  }
  cursors->KOT_set_cursor_or_arrow(cursor);
}

// A plain hit selects this tool, or does nothing more if it is already current. A hit with the
// option key also flips the selector's lock, and on the current cell that is all it does to the
// selection.
void HKFN_Graphic_Selector_Cell_State::performHit() {
  if (look == HKFN_CELL_LOOK_DISABLED || !selector) return;
  selectorType = 2;
  ZQPUBLIC_Group::performHit();
  // Without a layer or a handled event the flags stay 0, and the hit counts as a plain click.
  uint32_t flags = 0;
  if (auto *layer = dynamic_cast<ZQPUBLIC_Layer *>(HK_owner_public_object()))
    if (KOT_Event_Record *event = layer->get_HK_handled_event_record()) flags = event->get_KOT_modifier_flags();
  const uint32_t n = HKFN_cell_number() - 1;
  const bool current = n == selector->get_HK_tool_index();
  if (flags & HKFN_SELECTOR_OPTION_KEY_FLAG) {
    // Flipped before show_chosen runs below, which reads the flag to pick between the selected and
    // the locked look.
    selector->set_HK_tool_locked(selector->get_HK_tool_locked() ? 0 : 1);
    if (current) {
      look = HKFN_CELL_LOOK_UNSET;
      show_chosen();
    }
  } else if (current) {
    return;
  }
  if (!current) {
    // The former cell must be found before HK_select_tool_index, while the selector still holds
    // its index. Going from index 4 to cell 7, the object at index 4 turns normal and then index 6
    // is selected.
    if (auto *previous = dynamic_cast<HKFN_Graphic_Selector_Cell_State *>(HKFN_cell_object_at(selector->get_HK_tool_index())))
      previous->HKFN_show_normal();
    selector->HK_select_tool_index(n);
    show_chosen();
  }
  redisplay_page();
  make_cursor_current(false);
}

void HKFN_Graphic_Selector_Cell_State::performUnhit() { ZQPUBLIC_Group::performUnhit(); }

void HKFN_Graphic_Selector_Cell_State::performHover() {
  // The cell that cannot be used here still says why.
  if (look == HKFN_CELL_LOOK_DISABLED && loads_nothing_here()) {
    selectorType = 1;
    ZQPUBLIC_Group::performHover();
    return;
  }
  if (look == HKFN_CELL_LOOK_DISABLED || !selector) return;
  const uint32_t n = HKFN_cell_number() - 1;
  if (n == selector->get_HK_tool_index()) {
    selectorType = 2;
    make_cursor_current(false);
  } else {
    // The page is redrawn only on entering the hover look, not on each repeated hover event over
    // the same cell.
    if (look != HKFN_CELL_LOOK_HOVER) {
      HKFN_show_hover();
      if (KOT_Page_Layer *page = HK_page_layer()) page->KOT_display_all();
    }
    make_cursor_current(true);
    selectorType = 1;
  }
  ZQPUBLIC_Group::performHover();
}

void HKFN_Graphic_Selector_Cell_State::performUnhover() {
  if (look == HKFN_CELL_LOOK_DISABLED && loads_nothing_here()) {
    ZQPUBLIC_Group::performUnhover();
    return;
  }
  if (look == HKFN_CELL_LOOK_DISABLED || !selector) return;
  ZQPUBLIC_Group::performUnhover();
  // The look is worked out again from the selection, not remembered from before the hover, so a
  // tool chosen in the meantime shows as chosen.
  if (HKFN_cell_number() - 1 == selector->get_HK_tool_index()) show_chosen();
  else HKFN_show_normal();
  if (KOT_Page_Layer *page = HK_page_layer()) page->KOT_display_all();
}
