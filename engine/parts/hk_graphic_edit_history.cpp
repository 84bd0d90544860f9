// The edit base's second half: highlighting and emphasis (temporary
// recolouring with the normal colours kept in the edit part), re-resolving
// palette colours, the per-graphic history of archived snapshots, and the
// archive of the edit part.
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/internal/hk_parts_support.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "platform/log/zqp_system_log.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_palette_resolver.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

// Positions in the table history_keys() builds: an enumerator's value is the index of its name
// there, so k_history_stroke_mode is 4 and reads "stroke_mode". Adding or moving one means
// changing the name array in the same way.
enum History_Key : uint32_t {
  k_history_rotation_angle,
  k_history_highlight_style,
  k_history_highlight_mode,
  k_history_gradient_type,
  k_history_stroke_mode,
  k_history_gradient_end_color,
  k_history_fill_color,
};

// Builds the key table on the first call and hands out the same pointer afterwards; call_once
// keeps two threads from building it twice.
KOF_String_List *history_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    // The saved colours keep the key names the attributes records use for
    // other fields: stored files rely on them.
    static const char *const names[] = {"rotation_angle", "highlight_style", "highlight_mode", "gradient_type",
                                        "stroke_mode",    "gradient_end_color", "fill_color"};
    // The 7 has to match both the number of names above and the number of History_Key enumerators,
    // since history_key() indexes the table without a range check.
    table = hk_parts::make_key_table(names, 7);
  });
  return table;
}

KOF_String *history_key(uint32_t i) { return history_keys()->elements[i]; }

constexpr KOT_Color_Record history_rgb(float r, float g, float b) {
  return KOT_Color_Record{KOT_COLOR_MODEL_RGB, r, g, b, 1, 0, 0, -1};
}

// Answers nil for nil attributes as well as for attributes that carry no gradient, because
// dynamic_cast gives null in both cases. Callers use that one test to skip the gradient fields.
HK_Graphic_Style_Attributes *history_style_of(HK_Graphic_Attributes *a) {
  return dynamic_cast<HK_Graphic_Style_Attributes *>(a);
}

// Attributes without gradient fields count as type 0, the same value the highlight code writes for
// a flat fill.
uint32_t history_gradient_type(HK_Graphic_Attributes *a) {
  HK_Graphic_Style_Attributes *s = history_style_of(a);
  return s ? s->gradient_type : 0;
}

// A missing colour object is skipped, so callers can pass the attributes' pointers without testing
// them first.
void history_set_color(KOT_Color_Value *c, const KOT_Color_Record &record) {
  if (c) HK_set_color_record(c, record);
}

// A missing colour reads as opaque black, so a saved colour field gets a defined record even when
// the graphic has no such colour.
KOT_Color_Record history_color(const KOT_Color_Value *c) { return c ? HK_color_record(c) : HK_opaque_black(); }

// Types below 10 and type 31 (a graph's outer layers) archive the master.
bool history_whole_graphic(uint32_t type) {
  // The answer also picks the coder's owner in record_entry and restore_entry: the graphic's own
  // owner for a whole graphic, the graphic itself for a component.
  return type < HK_HISTORY_FIRST_COMPONENT || type == HK_HISTORY_GRAPHIC_OTHER;
}

// Goes from the graphic's widget to its page layer; nil when the graphic is nil or its widget is
// no view master.
KOT_Page_Layer *history_page_layer_of(KOT_Graphic_Master *m) {
  auto *view = m ? dynamic_cast<KOT_View_Master *>(m->widget) : nullptr;
  return view ? view->get_KOT_page_layer() : nullptr;
}

KOT_Controls_Holder *history_document_of(KOT_Graphic_Master *m) {
  KOT_Page_Layer *layer = history_page_layer_of(m);
  return layer ? dynamic_cast<KOT_Controls_Holder *>(layer->get_KOT_document()) : nullptr;
}

// The copy coder of the document's user facility, else a binary coder with
// the copy options made for the step (held by `use`), its document and
// context the graphic's document while `use` lasts.
KOT_Dictionary_Coder *history_coder(KOT_Graphic_Master *m, HK_History_Coder &use) {
  // Each link from document to facility to options to coder may be missing; a gap anywhere makes
  // the chain nil and leads to the fallback below.
  KOT_Controls_Holder *document = history_document_of(m);
  KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
  auto *options = facility ? dynamic_cast<KOT_Encoding_Options *>(facility->get_KOT_encoding_options()) : nullptr;
  KOT_Dictionary_Coder *coder = options ? options->get_KOT_copy_coder() : nullptr;
  // The fallback coder is owned by `use`, so the pointer answered here is valid only while that
  // holder lives. Callers declare the holder in the same scope as their work with the coder.
  if (!coder) {
    use.own = ZQ_Ref<KOT_Dictionary_Coder>((new KOT_Binary_Dictionary_Coder)
                                               ->KOT_init_with_level_document_owner_options(
                                                   0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
    coder = use.own.get();
  }
  return use.use(coder, document);
}

// A failed send and a getter that answered nil look the same to the caller; both come back as nil.
ZQ_Root *history_send_getter(ZQ_Root *receiver, const char *name) {
  ZQ_Root *answer = nullptr;
  return KOT_send_for(receiver, name, '@', &answer) ? answer : nullptr;
}

// The object an entry of the type archives, nil when there is none.
ZQ_Root *history_object_of(KOT_Graphic_Master *m, ZQ_Root *edit, uint32_t type) {
  // The whole-graphic test comes before the switch, so types below the first component and the
  // outer-layer type get the master and never reach the cases. A type with no case, or a component
  // the graphic lacks, gives nil, which record_entry reports and restore_entry treats as a
  // failure.
  if (!m) return nullptr;
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(m->draw_part);
  if (history_whole_graphic(type)) return m;
  switch (type) {
    case HK_HISTORY_NAME_PART: return m->name_part;
    case HK_HISTORY_SOURCE_PART: return m->source_part;
    case HK_HISTORY_DRAW_PART: return m->draw_part;
    case HK_HISTORY_CONTAINER_PART: return m->container_part;
    case HK_HISTORY_EDIT_PART: return edit;
    case HK_HISTORY_TABLE_DATA: return history_send_getter(m->source_part, "get_HK_table_data");
    case HK_HISTORY_ATTRIBUTES: return draw ? draw->attributes : nullptr;
    case HK_HISTORY_VERTEX_HELPER: return draw ? draw->vertex_index_helper : nullptr;
    case HK_HISTORY_DRAW_OBJECT: return history_send_getter(m->draw_part, "get_HK_history_object");
    case HK_HISTORY_ARRANGER: return m->source_part ? m->source_part->arranger : nullptr;
    default: return nullptr;
  }
}

// Tells HK_record_history_type whether a new entry of the type becomes the current position. Types
// not listed are still stored but leave both counters alone, apart from the "Last State" type,
// which is handled separately there.
bool history_moves_counters(uint32_t type) {
  switch (type) {
    case 1: case 12: case 13: case 14: case 15: case 18: case 31: case 41:
    case 101: case 102: case 103: case 104:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- Highlighting and emphasis ----

uint8_t HK_Graphic_Edit::HK_set_highlight(uint32_t mode) {
  if (highlight_style == HK_HIGHLIGHT_OFF) return 0;
  if (mode == 1) mode = highlight_mode;
  KOT_Graphic_Edit::HK_set_highlight(mode);
  HK_Graphic_Attributes *a = hk_attributes();
  if (!a) return 1;
  HK_Graphic_Style_Attributes *style = history_style_of(a);
  // An emphasis started without a highlight already holds the normal
  // colours.
  if (highlight_mode == 0 && !emphasis_holds_normal_colors) {
    // Normal colours are taken only on the way in from no highlight. Taking them while mode 3 or 4
    // is painted would store the highlight's colours as the normal ones.
    saved_gradient_type = history_gradient_type(a);
    saved_stroke_color = history_color(a->stroke_color);
    saved_fill_color = history_color(a->fill_color);
    saved_gradient_end_color = style ? history_color(style->gradient_end_color) : HK_opaque_black();
  }
  // From here highlight_mode tells whether the saved colours are in use, so the emphasis gives up
  // its claim on them.
  emphasis_holds_normal_colors = 0;
  // Ending with mode 0 writes no colour to the graphic: the colours it has now become the saved
  // ones. The last branch below is what puts the normal colours back, for example through mode 2.
  // With the keep-gradient style the saved stroke colour is left as it was.
  if (mode == 0) {
    saved_gradient_type = history_gradient_type(a);
    saved_fill_color = history_color(a->fill_color);
    if (style) saved_gradient_end_color = history_color(style->gradient_end_color);
    if (highlight_style != HK_HIGHLIGHT_KEEP_GRADIENT) saved_stroke_color = history_color(a->stroke_color);
    highlight_mode = 0;
    return 1;
  }
  // The restore-only style turns each nonzero mode into 2, so a request for mode 4 stores 2 and
  // ends in the last branch, which writes the normal colours.
  highlight_mode = highlight_style == HK_HIGHLIGHT_RESTORE_ONLY ? 2 : mode;
  const uint32_t g = saved_gradient_type;
  // The one colour that stands for the fill once the gradient is flattened. Types 0, 1 and 7 use
  // the fill colour, the others the gradient's end colour: a saved type of 3 gives the end colour,
  // a saved type of 7 the fill colour.
  const KOT_Color_Record primary = (g == 0 || g == 1 || g == 7) ? saved_fill_color : saved_gradient_end_color;
  const KOT_Color_Record white = history_rgb(1, 1, 1);
  // Does nothing for attributes without a gradient; a null `end` changes the type and leaves the
  // end colour as it is.
  auto set_gradient = [&](uint32_t type, const KOT_Color_Record *end) {
    if (!style) return;
    style->gradient_type = type;
    if (end) history_set_color(style->gradient_end_color, *end);
  };
  // Mode 3 keeps the normal stroke and shows the fill as one flat colour by setting the gradient
  // type to 0. The real type stays in saved_gradient_type, from which the last branch restores it.
  if (highlight_mode == 3) {
    history_set_color(a->stroke_color, saved_stroke_color);
    history_set_color(a->fill_color, primary);
    set_gradient(0, highlight_style == HK_HIGHLIGHT_KEEP_GRADIENT ? &saved_gradient_end_color : nullptr);
  } else if (highlight_mode == 4) {
    // Mode 4 draws a white stroke. The fill stays the primary colour unless the style does not
    // keep the gradient and the fill mode is winding; then it is a dark blue-grey where a stroke
    // is drawn, and white where there is none.
    history_set_color(a->stroke_color, white);
    set_gradient(0, highlight_style == HK_HIGHLIGHT_KEEP_GRADIENT ? &saved_gradient_end_color : nullptr);
    if (highlight_style == HK_HIGHLIGHT_KEEP_GRADIENT || a->fill_mode != HK_FILL_WINDING) {
      history_set_color(a->fill_color, primary);
    } else {
      history_set_color(a->fill_color, a->stroke_mode != 0 ? history_rgb(0.21f, 0.27f, 0.31f) : white);
    }
  } else {
    // Modes other than 0, 3 and 4 arrive here and put back the saved stroke, fill, gradient type
    // and end colour.
    history_set_color(a->stroke_color, saved_stroke_color);
    history_set_color(a->fill_color, saved_fill_color);
    set_gradient(saved_gradient_type, &saved_gradient_end_color);
  }
  return 1;
}

// Lays a temporary emphasis over the highlight state. Modes 4 to 7 paint a signal colour, 8 fades
// the colours, 3 shows a mode 4 highlight as mode 3, 2 takes the emphasis off again, and 1 repeats
// the current emphasis. It shares the saved colour fields with HK_set_highlight, and
// emphasis_holds_normal_colors says when the emphasis filled them.
uint8_t HK_Graphic_Edit::HK_set_emphasis(uint32_t mode) {
  if (highlight_style == HK_HIGHLIGHT_OFF) return 0;
  if (mode == 1) mode = emphasis_mode;
  if (mode == 3) {
    emphasis_mode = 3;
    // Works only on top of highlight 4. HK_set_highlight(3) paints the colours but also stores 3,
    // so 4 is written back; a later emphasis mode 2 then calls HK_set_highlight(4) and the
    // original highlight returns.
    if (highlight_mode != 4) return 0;
    const uint8_t answer = HK_set_highlight(3);
    highlight_mode = 4;
    return answer;
  }
  HK_Graphic_Attributes *a = hk_attributes();
  if (mode == 2) {
    uint8_t answer = 1;
    // Under a highlight, repainting that highlight from the saved normal colours is enough to
    // remove what the emphasis changed.
    if (highlight_mode != 0) {
      answer = HK_set_highlight(highlight_mode);
    } else if (emphasis_holds_normal_colors && a) {
      // No highlight to re-apply: the colours the emphasis changed return
      // to the ones it found.
      HK_Graphic_Style_Attributes *style = history_style_of(a);
      history_set_color(a->stroke_color, saved_stroke_color);
      history_set_color(a->fill_color, saved_fill_color);
      if (style) {
        style->gradient_type = saved_gradient_type;
        history_set_color(style->gradient_end_color, saved_gradient_end_color);
      }
      // The graphic has its normal colours again, so the next highlight or emphasis must save them
      // afresh, including edits made in between.
      emphasis_holds_normal_colors = 0;
    }
    emphasis_mode = 0;
    return answer;
  }
  // Mode 0 only forgets the mode and answers 0. Colours and the saved-colours flag stay, so a
  // later mode 2 can still put the normal colours back.
  if (mode == 0) {
    emphasis_mode = 0;
    return 0;
  }
  KOT_Graphic_Edit::HK_set_emphasis(mode);
  emphasis_mode = mode;
  if (!a) return 1;
  HK_Graphic_Style_Attributes *style = history_style_of(a);
  // Saves the normal colours for the first painting emphasis only. Going from mode 4 to mode 5
  // finds the flag set and keeps the first save, where a second one would store yellow as the
  // normal colour. Under a highlight the saved fields are already filled.
  if (mode >= 4 && mode <= 8 && highlight_mode == 0 && !emphasis_holds_normal_colors) {
    saved_gradient_type = history_gradient_type(a);
    saved_stroke_color = history_color(a->stroke_color);
    saved_fill_color = history_color(a->fill_color);
    saved_gradient_end_color = style ? history_color(style->gradient_end_color) : HK_opaque_black();
    emphasis_holds_normal_colors = 1;
  }
  // Fading halves the fourth component of the colours in use, so 0.8 becomes 0.4. The fill and
  // gradient end are touched only when the graphic is filled, the stroke only when it is stroked.
  if (mode == 8) {
    if (a->fill_mode != 0) {
      if (a->fill_color) a->fill_color->color.component_4 *= 0.5f;
      if (style && style->gradient_end_color) style->gradient_end_color->color.component_4 *= 0.5f;
    }
    if (a->stroke_mode != 0 && a->stroke_color) a->stroke_color->color.component_4 *= 0.5f;
  } else if (mode >= 4 && mode <= 7) {
    // Indexed by mode - 4: mode 4 is yellow, 5 green, 6 blue and 7 red. The range test on the
    // branch keeps the index within the four entries.
    static const KOT_Color_Record colors[] = {history_rgb(1, 1, 0), history_rgb(0, 1, 0), history_rgb(0, 0, 1),
                                              history_rgb(1, 0, 0)};
    // An unfilled graphic shows the signal colour on its stroke.
    KOT_Color_Value *target = a->fill_mode != 0 ? a->fill_color : a->stroke_color;
    const uint32_t g = saved_gradient_type;
    // For gradient types other than 0, 1 and 7 the end colour carries the signal, the same split
    // HK_set_highlight uses for its primary colour. Highlights 3 and 4 have flattened the
    // gradient, so there the fill or stroke chosen above stays the target. With a saved type of 3,
    // no highlight and mode 6, the end colour turns blue.
    if (style && highlight_mode != 3 && highlight_mode != 4 && ((g >= 2 && g <= 6) || g > 7))
      target = style->gradient_end_color;
    history_set_color(target, colors[mode - 4]);
  }
  return 1;
}

// Refreshes a graphic after its palette may have changed: drops the cached image, resolves the
// colours again, and passes the call on to the graphics its draw part's helper names.
void HK_Graphic_Edit::HK_did_edit(KOT_Palette_Resolver *resolver) {
  KOT_Graphic_Master *m = hk_master();
  if (!m) return;
  if (m->bounds_part) m->bounds_part->KOT_invalidate_image_cache();
  // A graphic with an arranger leaves the resolving to it, and its own attributes are not touched
  // here.
  if (m->source_part && m->source_part->arranger) {
    m->source_part->arranger->HK_did_edit(resolver);
  } else if (HK_Graphic_Attributes *a = hk_attributes(); a && resolver) {
    resolver->KOT_resolve_palette_color(a->stroke_color);
    resolver->KOT_resolve_palette_color(a->fill_color);
    if (HK_Graphic_Style_Attributes *style = history_style_of(a))
      resolver->KOT_resolve_palette_color(style->gradient_end_color);
  }
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(m->draw_part);
  ZQ_Root *helper = draw ? draw->vertex_index_helper : nullptr;
  // The getters are sent by name and a missing answer is skipped. The test against `m` matters
  // because a helper that names this same graphic would otherwise make the call recurse without
  // end.
  for (const char *getter : {"get_HK_linked_graphic", "get_HK_edited_graphic"}) {
    auto *related = dynamic_cast<KOT_Graphic_Master *>(history_send_getter(helper, getter));
    if (related && related != m && related->edit_part) related->edit_part->HK_did_edit(resolver);
  }
}

// ---- History ----

KOT_Dictionary_Coder *HK_History_Coder::use(KOT_Dictionary_Coder *coder, ZQ_Root *document) {
  if (coder && coder != own.get() && !shared) {
    shared = coder;
    saved_document = coder->get_KOT_document();
    saved_context = coder->get_KOT_context();
  }
  if (coder) {
    coder->set_KOT_document(document);
    coder->set_KOT_context(document);
  }
  return coder;
}

// Gives a borrowed coder its former document and context back on each way out of the step, early
// returns included. A coder made for the step needs none of this and goes away with `own`.
HK_History_Coder::~HK_History_Coder() {
  if (!shared) return;
  shared->set_KOT_document(saved_document);
  shared->set_KOT_context(saved_context);
}

// The caller has to keep `use` alive for as long as it works with the coder, and must not use the
// coder for the step once `use` is gone.
KOT_Dictionary_Coder *HK_Graphic_Edit::history_coder_for(HK_History_Coder &use) const {
  return history_coder(hk_master(), use);
}

// Archives one object and adds it to the history. Types, titles, times and archives are parallel
// lists in which one index describes one entry, so nothing is added until the archive is known to
// be good.
uint8_t HK_Graphic_Edit::record_entry(KOF_Widestring *title, uint32_t type) {
  KOT_Graphic_Master *m = hk_master();
  // A nil graphic also gives a nil object, so `m` can be used without a test after this check.
  ZQ_Root *object = history_object_of(m, this, type);
  if (!object) {
    hk_parts::fix_algorithm(ZQ_SEL("HK_record_history:type:"), this, "The history type names no object.");
    return 0;
  }
  HK_History_Coder own;
  KOT_Dictionary_Coder *coder = history_coder(m, own);
  // A whole graphic is coded as a child of its owner, a component as belonging to this graphic;
  // restore_entry sets the same owner before it decodes.
  coder->set_KOT_owner(history_whole_graphic(type) ? m->owner_graphic : m);
  coder->set_KOT_coder_history_type(static_cast<int32_t>(type));
  coder->KOT_encode_root_object(object);
  // The coder may be the document's shared copy coder, so the type is reset to -1 and does not
  // mark its later work.
  coder->set_KOT_coder_history_type(-1);
  KOF_String *encoding = coder->get_KOT_encoding();
  ZQ_Ref<KOF_Bytes> archive((new KOF_Bytes)->KOF_init());
  // The compressor answers 0 on success. Leaving here keeps the four lists at equal length.
  if (!encoding || encoding->length == 0 || KOF_compress_string_to_bytes(encoding, archive.get()) != 0) {
    hk_parts::fix_algorithm(ZQ_SEL("HK_record_history:type:"), this,
                            "The graphic could not be archived for its history.");
    return 0;
  }
  // The lists have to exist before the appends below, which must all run to keep the indexes in
  // step.
  make_history();
  history_types->KOF_unsigned_array_append_element(type);
  if (title) {
    history_titles->KOF_widestring_list_append_element(title);
  } else {
    // An untitled entry gets an empty string, since skipping the title would shift the titles of
    // later entries.
    ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init());
    history_titles->KOF_widestring_list_append_element(empty.get());
  }
  history_times->KOF_double_array_append_element(ZQP_clock_now());
  history_archives->KOF_bytes_list_append_element(archive.get());
  return 1;
}

// Records a step, with a closing snapshot of the previous kind in front of it where the kind
// changes, then moves the counters. For two component kinds A and B, a history of [A] becomes [A,
// A, B] when B is recorded.
uint8_t HK_Graphic_Edit::HK_record_history_type(KOF_Widestring *title, uint32_t type) {
  if (type == HK_HISTORY_REFUSED) return 0;
  KOT_Graphic_Master *m = hk_master();
  if (!m) return 0;
  const uint32_t count = KOT_history_step_count();
  KOT_Page_Layer *page = history_page_layer_of(m);
  // The page's value serves as the limit on entries: with 10, a new step is refused once 10 are
  // stored, and 0 refuses them from the start. "Last State" is exempt, because
  // HK_apply_history_step_mode needs it even when the history is full.
  if (type != HK_HISTORY_LAST_STATE && page && count >= page->get_KOT_does_use_history()) return 0;
  if (count > 0) {
    // Where the kind changes to one component, the step before holds the
    // state before its own change only: a transition of its kind holds the
    // state that change left, which a redo of it reaches (the component
    // step after it holds only its own part). A step of the whole graphic
    // counts as a kind of its own here; the automatic "Last State" does not.
    const uint32_t g = history_types->elements[count - 1];
    if (g != type && g != HK_HISTORY_REFUSED && g != HK_HISTORY_LAST_STATE &&
        type >= HK_HISTORY_FIRST_COMPONENT) {
      ZQ_Ref<KOF_Widestring> transition((new KOF_Widestring)->KOF_init());
      transition->KOF_append_c_string(KOF_note("Transition"));
      // If the transition cannot be stored the step is dropped too, as a redo could not cross the
      // change of kind without it.
      if (!record_entry(transition.get(), g)) return 0;
    }
  }
  if (!record_entry(title, type)) return 0;
  // Counted again, because a transition may have been stored in front of the new entry.
  const uint32_t last = KOT_history_step_count() - 1;
  if (history_moves_counters(type)) {
    // The new entry is the last one used, and history_index points one past it: an entry stored at
    // index 4 sets 4 and 5.
    last_history_index = last;
    history_index = last + 1;
  } else if (type == HK_HISTORY_LAST_STATE) {
    // The snapshot becomes the position the graphic is at, while history_index stays where the
    // user's steps left it.
    last_history_index = last;
  }
  return 1;
}

// Decodes an entry into the live object of its type, so pointers held elsewhere stay valid. The
// index must be below the step count. The two flags are set on success and never cleared, so they
// add up over several calls.
uint8_t HK_Graphic_Edit::restore_entry(uint32_t index, uint8_t *restored_master, uint8_t *restored_source) {
  KOT_Graphic_Master *m = hk_master();
  const uint32_t type = history_types->elements[index];
  ZQ_Root *existing = history_object_of(m, this, type);
  ZQ_Ref<KOF_String> bytes(KOT_new_history_archive_at(index));
  // Fails when the graphic no longer has the part, for instance an arranger entry for a graphic
  // whose source has no arranger now.
  if (!existing || !bytes.get()) return 0;
  if (type == HK_HISTORY_ARRANGER)
    if (auto *arranger = dynamic_cast<KOT_Arranger *>(existing)) {
      // Reset to its initial state, still arranging for the same graphic.
      KOT_Graphic_Master *arranged = arranger->master;
      arranger->KOF_init();
      arranger->master = arranged;
    }
  HK_History_Coder own;
  KOT_Dictionary_Coder *coder = history_coder(m, own);
  coder->set_KOT_owner(history_whole_graphic(type) ? m->owner_graphic : m);
  coder->set_KOT_coder_history_type(static_cast<int32_t>(type));
  // The archive's class is read, so that an entry of another class is
  // seen as one instead of being read into the wrong object.
  const uint8_t decodes_class = coder->get_KOT_does_decode_class();
  coder->set_KOT_does_decode_class(1);
  // The decode uses up one reference to the object it is given and answers one. This extra retain
  // covers the first; the release on either path below balances the second.
  existing->KOF_retain();
  ZQ_Root *decoded = coder->KOT_decode_root_object_from_string(existing, bytes.get());
  coder->set_KOT_does_decode_class(decodes_class);
  coder->set_KOT_coder_history_type(-1);
  // Anything but the same pointer means the state went into another object, or nowhere, and the
  // graphic's part was not restored from the entry.
  if (decoded != existing) {
    const std::string line = "ERROR: History type: " + std::to_string(type) + "[" + std::to_string(index) +
                             "] did not unarchive inline.";
    ZQP_system_log(line.c_str());
    ZQP_system_log(("ERROR: new_component:" + std::string(decoded ? decoded->get_KOF_class()->name : "nil")).c_str());
    ZQP_system_log(("ERROR: old_component:" + std::string(existing->get_KOF_class()->name)).c_str());
    if (decoded) decoded->KOF_release();
    return 0;
  }
  existing->KOF_release();
  if (history_whole_graphic(type)) *restored_master = 1;
  if (type == HK_HISTORY_SOURCE_PART) *restored_source = 1;
  return 1;
}

// Moves the graphic to a history step. The current state is first kept as "Last State" if it
// changed since the last move, then the entries needed are restored, and references, layout and
// drawing are brought up to date. Mode 1 also moves history_index. Answers 1 only when entries
// were restored.
uint8_t HK_Graphic_Edit::HK_apply_history_step_mode(uint32_t step, uint32_t mode) {
  KOT_Graphic_Master *m = hk_master();
  if (!m) return 0;
  const uint32_t previous = KOT_history_step_count();
  // The graphic is at the step last applied only while the newest entry is
  // the "Last State" of that move; after a change recorded since, going to
  // the newest entry is an undo of that change.
  const bool changed_since = previous == 0 || history_types->elements[previous - 1] != HK_HISTORY_LAST_STATE;
  if (step == last_history_index && !changed_since) return 0;
  if (changed_since) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
    title->KOF_append_c_string(KOF_note("Last State"));
    // Asking for the index the new snapshot has just taken means asking for the present state.
    // With entries 0 to 4 and step 5, the snapshot becomes entry 5, so there is nothing to restore
    // and only the counters move.
    if (HK_record_history_type(title.get(), HK_HISTORY_LAST_STATE) && step == previous) {
      last_history_index = step;
      if (mode == 1) history_index = step;
      return 0;
    }
  }
  const uint32_t count = KOT_history_step_count();
  // A step past the end restores nothing; with mode 1 history_index still moves there.
  if (step >= count) {
    if (mode == 1) history_index = step;
    return 0;
  }
  std::vector<uint32_t> gathered;
  const uint32_t *types = history_types->elements;
  const uint32_t current = last_history_index;
  // A component entry holds one part, so a jump across entries of other kinds must restore those
  // parts as well. An entry of the whole graphic needs no such walk.
  if (types[step] >= HK_HISTORY_FIRST_COMPONENT && current < count && current != step) {
    // The automatic "Last State" entry holds the graphic as it is now, not
    // a change on the way: the walk begins next to it.
    uint32_t from = current;
    if (types[from] == HK_HISTORY_LAST_STATE) from = current > step ? from - 1 : from + 1;
    if (from > step) {
      // Going back takes the oldest entry of each run of one kind, which holds the state before
      // that run's first change. For [A, A, B, Last State] and step 0 the walk starts at 2,
      // gathers 2, and the target 0 follows.
      for (uint32_t j = from; j > step && types[j] >= HK_HISTORY_FIRST_COMPONENT; --j)
        if (types[j] != types[j - 1]) gathered.push_back(j);
    } else {
      // Going forward takes the newest entry of each run, normally its transition. For [A, A, B,
      // B, Last State], moving from 0 to 3 gathers 1, and the target 3 follows.
      for (uint32_t j = from; j < step && types[j] >= HK_HISTORY_FIRST_COMPONENT; ++j)
        if (types[j] != types[j + 1]) gathered.push_back(j);
    }
  }
  // The target goes last, so it wins over a gathered entry of the same kind.
  gathered.push_back(step);
  uint8_t restored_master = 0, restored_source = 0, restored_arranger = 0;
  // The table an arranger reads, under its kind's name for it; it is held
  // by the page, not by the arranger.
  static const struct {
    const char *getter, *setter;
  } k_history_arranger_tables[] = {{"get_HK_listed_table", "set_HK_listed_table:"},
                                   {"get_HK_listing_table", "set_HK_listing_table:"}};
  ZQ_Root *kept_table = nullptr;
  const char *table_getter = nullptr, *table_setter = nullptr;
  // Read before the restore, which resets the arranger. The first getter the arranger answers
  // fixes the names used later; if it answers neither, both stay null and the table step is
  // skipped.
  if (m->source_part && m->source_part->arranger)
    for (const auto &names : k_history_arranger_tables)
      if (KOT_send_for(m->source_part->arranger, names.getter, '@', &kept_table)) {
        table_getter = names.getter;
        table_setter = names.setter;
        break;
      }
  for (uint32_t index : gathered) {
    // A failed entry ends the move before the position counters are set to the step.
    if (!restore_entry(index, &restored_master, &restored_source)) return 0;
    if (types[index] == HK_HISTORY_ARRANGER) restored_arranger = 1;
  }
  // A restored arranger reads its table and graphics by identifier again.
  if (restored_master || restored_source || restored_arranger) {
    ZQ_Root *list = nullptr;
    if (m->owner_graphic) KOT_send_for(m->owner_graphic->draw_part, "get_HK_graphic_list", '@', &list);
    if (m->source_part && m->source_part->arranger)
      m->KOT_resolve_arranger_references(dynamic_cast<KOF_Object_Array *>(list));
  }
  // A table the owner's list does not hold (a chart in a graph reads a
  // table on the page) stays the arranger's table.
  if (restored_arranger && kept_table && table_getter && m->source_part && m->source_part->arranger) {
    ZQ_Root *table = nullptr;
    if (KOT_send_for(m->source_part->arranger, table_getter, '@', &table) && !table)
      m->source_part->arranger->KOF_perform_selector_with_object(KOF_selector_from_name(table_setter), kept_table);
  }
  // What the arranger worked out from its table is not archived: it lays
  // the graphic out afresh.
  if (restored_arranger && m->source_part && m->source_part->arranger) {
    KOT_Arranger *arranger = m->source_part->arranger;
    if (arranger->KOF_responds_to_selector(ZQ_SEL("HK_arrange"))) arranger->KOF_perform_selector(ZQ_SEL("HK_arrange"));
    else arranger->KOT_arrange();
  }
  if (m->source_part) {
    void *none[] = {nullptr};
    if (m->source_part->KOF_responds_to_selector(ZQ_SEL("HK_update_geometry")))
      m->source_part->KOF_perform_selector_with_arguments(ZQ_SEL("HK_update_geometry"), "v", none, nullptr);
  }
  // Comes after the source's geometry update, so that the draw part pulls the new values.
  if (m->draw_part) m->draw_part->HK_pull_source_data();
  // The arranged children were laid out again: their drawing follows, as at
  // the end of the change that is undone.
  if (restored_arranger) HK_end_change(1);
  last_history_index = step;
  if (mode == 1) history_index = step;
  return 1;
}

// ---- Archive ----

KOF_String_List *HK_Graphic_Edit::get_KOF_key_table() { return history_keys(); }

// Writes the angle, highlight state and, under a highlight, the saved normal colours. The defaults
// 0, 1 and 0 must equal those in KOF_decode_values_from_coder, because a left-out key is read back
// as its default.
void HK_Graphic_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Graphic_Edit::KOF_encode_with_coder(coder);
  coder->KOF_encode_double_for_key_default(rotation_angle, history_key(k_history_rotation_angle), 0);
  coder->KOF_encode_unsigned_for_key_default(highlight_style, history_key(k_history_highlight_style), 1);
  coder->KOF_encode_unsigned_for_key_default(highlight_mode, history_key(k_history_highlight_mode), 0);
  // Without a highlight the graphic's own colours are the normal ones, so there is nothing more to
  // store. The reader stops at the same test.
  if (highlight_mode == 0) return;
  coder->KOF_encode_unsigned_for_key_default(saved_gradient_type, history_key(k_history_gradient_type), 0);
  coder->KOF_prepare_nested_coder_for(nullptr);
  // The two arrays pair by position: the fill colour goes under "stroke_mode", the stroke colour
  // under "fill_color". The decode table repeats these pairs, and changing one side alone would
  // swap colours on reading.
  const KOT_Color_Record records[] = {saved_fill_color, saved_gradient_end_color, saved_stroke_color};
  const uint32_t keys[] = {k_history_stroke_mode, k_history_gradient_end_color, k_history_fill_color};
  for (int i = 0; i < 3; ++i) {
    ZQ_Ref<KOT_Color_Value> color((new KOT_Color_Value)->KOT_init_with_color_record(records[i]));
    coder->KOF_encode_object_for_key(color.get(), history_key(keys[i]));
  }
}

void HK_Graphic_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Graphic_Edit::KOF_decode_values_from_coder(coder);
  // A key left out holds the value the writer leaves out, whatever the
  // part holds now (a history step decodes into the live part).
  uint32_t status = 0;
  rotation_angle = coder->KOF_decode_double_for_key_status(0, history_key(k_history_rotation_angle), &status);
  highlight_mode = coder->KOF_decode_unsigned_for_key_status(0, history_key(k_history_highlight_mode), &status);
  highlight_style =
      coder->KOF_decode_unsigned_for_key_status(1, history_key(k_history_highlight_style), &status);
  // The saved colours keep their present values here; they are filled again when the next
  // highlight or emphasis starts.
  if (highlight_mode == 0) return;
  HK_Graphic_Attributes *a = hk_attributes();
  HK_Graphic_Style_Attributes *style = history_style_of(a);
  saved_gradient_type =
      coder->KOF_decode_unsigned_for_key_status(0, history_key(k_history_gradient_type), &status);
  // While highlighted the graphic may show a flattened gradient, so the normal type is written to
  // the live attributes too.
  if (style) style->gradient_type = saved_gradient_type;
  KOT_Dictionary_Coder *dictionary = hk_parts::dictionary_coder(coder);
  // The colours are nested objects read through the dictionary coder; with another kind of coder
  // the saved colours stay unchanged.
  if (!dictionary) return;
  coder->KOF_prepare_nested_coder_for(this);
  // Ties each saved field to its key and to the value used when the key is missing: the
  // attributes' present colour, or the saved one if there are no such attributes.
  struct Saved {
    KOT_Color_Record *field;
    KOT_Color_Record fallback;
    uint32_t key;
  } saved[] = {
      {&saved_fill_color, a ? history_color(a->fill_color) : saved_fill_color, k_history_stroke_mode},
      {&saved_gradient_end_color, style ? history_color(style->gradient_end_color) : saved_gradient_end_color,
       k_history_gradient_end_color},
      {&saved_stroke_color, a ? history_color(a->stroke_color) : saved_stroke_color, k_history_fill_color}};
  for (Saved &s : saved) {
    // The decode takes the fresh colour's reference and answers one.
    auto *fresh = (new KOT_Color_Value)->KOT_init_with_color_record(s.fallback);
    ZQ_Root *object = dictionary->KOT_decode_object_of_class_for_key_status(
        fresh, KOT_Color_Value::KOF_class_record(), history_key(s.key), &status);
    *s.field = object ? static_cast<KOT_Color_Value *>(object)->color : s.fallback;
    // The record has been copied by now, so the reference the decode answered can be dropped.
    if (object) object->KOF_release();
  }
}

// Mode 1 builds the key table ahead of its first use; other modes do nothing.
extern "C" void HK_graphic_edit_history_class_setup(int32_t mode) {
  if (mode == 1) history_keys();
}
