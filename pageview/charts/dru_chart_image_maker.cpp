/*
 * Fronts a set of chart makers: a request's type key picks one of them, and the later steps of
 * that request are handed to it. DRU_begin_request must come first, because it sets sub_maker, the
 * pointer the other steps forward to; while that is null they fall back to the base class.
 * Sub-makers are created on demand and stay in their slots across requests. Size, expiry, view and
 * failure status are copied back from the sub-maker, so a caller can read them here.
 */
#include "pageview/charts/dru_chart_image_maker.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "net/server/nev_http_response_header.h"
#include "pageview/charts/dru_graph_image_maker.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_request_key_reader.h"

#include <cstring>
#include <string>
#include <vector>

// Order matters: chart_names is built from this table row by row, so a name's position is its type
// number, and "pie" gives 5. Row 0 must stay the error maker, since absent, unknown and
// out-of-range types all become 0.
const DRU_Chart_Type_Entry DRU_CHART_TYPES[DRU_CHART_TYPE_COUNT] = {
    {"error", "DRU_Error_Image_Maker"},
    {"line", "DRU_Line_Graph_Variant_Maker"},
    {"area", "DRU_Area_Graph_Maker"},
    {"bar", "DRU_Bar_Chart_Maker"},
    {"column", "DRU_Column_Chart_Maker"},
    {"pie", "DRU_Pie_Chart_Image_Maker"},
    {"date", "DRU_Date_Graph_Image_Maker"},
    {"point map", "DRU_Point_Map_Chart_Maker"},
    {"perspective surface", "DRU_Perspective_Surface_Chart_Maker"},
    {"perspective scatter", "DRU_Perspective_Scatter_Chart_Maker"},
    {"scatter", "DRU_Scatter_Graph_Maker"},
    {"perspective volume", "DRU_Perspective_Volume_Chart_Maker"},
};

namespace {

// These values index both chart_key_names and chart_keys, so the three must keep the same order.
enum Chart_Key : uint32_t { KEY_FORMAT_TYPE, KEY_SUBTYPE, KEY_TYPE };
const char *const chart_key_names[3] = {"chart_format_type", "chart_subtype", "chart_type"};

}  // namespace

ZQ_DEFINE_CLASS(DRU_Chart_Image_Maker, DRU_Image_Maker, {}, {})

DRU_Chart_Image_Maker::~DRU_Chart_Image_Maker() {
  // The view is the sub-maker's: let go of it before the sub-makers go.
  set_DRU_view(nullptr);
  // Releasing the array gives up the slots' makers, which is why sub_maker itself is not released;
  // event_qualifier is not owned and is left alone too.
  ZQ_RELEASE(sub_makers);
  ZQ_RELEASE(chart_names);
  ZQ_RELEASE(graph_type_names);
  ZQ_RELEASE(color_table_names);
  ZQ_RELEASE(attribute_qualifier);
}

// Makers are made by the request with this initialiser alone (KOF_init
// sends it with no request), so the lists are made here, once.
DRU_Chart_Image_Maker *DRU_Chart_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Image_Maker::init_DRU_with_request(owner);
  if (!sub_makers) {
    sub_makers = (new KOF_Object_Array)->KOF_init();
    // Fills the slots with nulls up front, so that DRU_maker_for_chart_type can read or set a slot
    // by type number, where null means not made yet.
    for (uint32_t i = 0; i < DRU_CHART_SUB_MAKER_SLOTS; ++i) KOF_object_array_append(sub_makers, nullptr);
  }
  if (!chart_names) {
    std::vector<KOF_C_String> names;
    for (const DRU_Chart_Type_Entry &entry : DRU_CHART_TYPES)
      names.push_back(KOF_C_String{entry.name, uint32_t(std::strlen(entry.name))});
    chart_names = KOF_string_list_from_records(names.data(), uint32_t(names.size()));
  }
  if (!graph_type_names) graph_type_names = DRU_new_name_list(DRU_GRAPH_TYPE_NAMES, DRU_GRAPH_TYPE_NAME_COUNT);
  if (!color_table_names) color_table_names = DRU_new_name_list(DRU_COLOR_TABLE_NAMES, DRU_COLOR_TABLE_NAME_COUNT);
  DRU_Request_Key_Reader *reader = get_DRU_key_reader();
  // Without a reader chart_keys stay null, and number_or_name then answers 0 for them.
  if (!reader) return this;
  for (uint32_t i = 0; i < 3; ++i)
    chart_keys[i] = reader->DRU_key_named(KOF_C_String{chart_key_names[i], uint32_t(std::strlen(chart_key_names[i]))});
  reader->DRU_finish_keys();
  return this;
}

// An integer wins over a name: for the chart type, "4" and "column" both give 4. The number comes
// back without a range check, so a caller that needs a bound applies it itself.
int64_t DRU_Chart_Image_Maker::number_or_name(KOF_String *key, KOF_String_List *names, bool *unknown) {
  if (unknown) *unknown = false;
  DRU_Request_Key_Reader *reader = get_DRU_key_reader();
  if (!reader || !key) return 0;
  int32_t number = 0;
  if (reader->DRU_read_int_for_key(&number, key)) return number;
  KOF_String *text = reader->DRU_value_for_key(key);
  if (!text || !names) return 0;
  for (uint32_t i = 0; i < names->length; ++i)
    if (names->elements[i] && names->elements[i]->KOF_string_view() == text->KOF_string_view()) return i;
  // Reached only when the key has a text, there is a list to search and nothing matched; an absent
  // key returns 0 with the flag still false, which is how a caller tells the two zeros apart.
  if (unknown) *unknown = true;
  return 0;
}

// Swaps sub_maker for the error maker, so it has to run before DRU_begin_request hands over the
// subtype and starts the sub-maker. chart_type keeps the type that was asked for. With subtypes
// "a" and "b" the message ends: "a", "b" (or their numbers 0 to 1).
void DRU_Chart_Image_Maker::refuse_subtype(KOF_String *asked, KOF_String_List *names) {
  sub_maker = DRU_maker_for_chart_type(0);
  std::string text = "The chart subtype \"" + std::string(asked ? asked->KOF_string_view() : std::string_view()) +
                     "\" is not one of this chart's subtypes:";
  const uint32_t count = names ? names->length : 0;
  for (uint32_t i = 0; i < count; ++i)
    text += std::string(i ? ", \"" : " \"") +
            std::string(names->elements[i] ? names->elements[i]->KOF_string_view() : std::string_view()) + "\"";
  // The test for zero also keeps count - 1 from wrapping round when there are no names.
  if (count) text += " (or their numbers 0 to " + std::to_string(count - 1) + ")";
  text += ".";
  if (sub_maker) DRU_report_maker_error(sub_maker, text.c_str(), DRU_REPORT_ERROR);
  failure_status = NEV_STATUS_BAD_REQUEST;
}

// Every failure for a nonzero type falls back to type 0, and type 0 never calls itself again, so
// the recursion is one level deep. The result is null only when the error maker cannot be made
// either. The slot owns the maker returned; callers do not release it.
DRU_Image_Maker *DRU_Chart_Image_Maker::DRU_maker_for_chart_type(uint32_t type) {
  if (type >= DRU_CHART_TYPE_COUNT) type = 0;
  if (auto *kept = static_cast<DRU_Image_Maker *>(sub_makers->elements[type])) return kept;
  ZQ_Class *cls = KOF_class_from_name(DRU_CHART_TYPES[type].class_name);
  if (!cls || !cls->KOF_is_subclass_of_class(DRU_Image_Maker::KOF_class_record())) {
    // One bit per type, so a class that stays absent is reported once by this maker rather than on
    // every request.
    if (!(reported_types & (1u << type))) {
      reported_types |= 1u << type;
      std::string note = std::string("The chart type \"") + DRU_CHART_TYPES[type].name + "\" needs the class " +
                         DRU_CHART_TYPES[type].class_name + "; the error maker draws it.";
      KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
          ZQ_SEL("DRU_maker_for_chart_type:"), this, KOF_note(note.c_str()));
    }
    // The error maker's own slot serves the type.
    if (type != 0) return DRU_maker_for_chart_type(0);
    cls = DRU_Error_Image_Maker::KOF_class_record();
  }
  // The local reference covers the new object until the slot retains it, and lets it go if it
  // turns out not to be an image maker.
  ZQ_Ref<ZQ_Root> made(cls->factory ? cls->factory() : nullptr);
  auto *maker = dynamic_cast<DRU_Image_Maker *>(made.get());
  if (!maker) return type != 0 ? DRU_maker_for_chart_type(0) : nullptr;
  maker->init_DRU_with_request(get_DRU_request());
  KOF_object_array_set(sub_makers, type, maker);
  return maker;
}

void DRU_Chart_Image_Maker::DRU_begin_request() {
  DRU_Image_Maker::DRU_begin_request();
  int64_t type = number_or_name(chart_keys[KEY_TYPE], chart_names);
  // The range is checked on the signed 64-bit value before narrowing, so -1 and 12 both become 0
  // while 11 is kept.
  chart_type = type < 0 || type >= int64_t(DRU_CHART_TYPE_COUNT) ? 0 : uint32_t(type);
  sub_maker = DRU_maker_for_chart_type(chart_type);
  if (chart_type != 0) {
    // Null when the error maker stands in for an absent class; the general name lists are then
    // used, so that names still turn into numbers.
    auto *graph_maker = dynamic_cast<DRU_Graph_Image_Maker *>(sub_maker);
    KOF_String_List *subtypes = graph_maker ? graph_maker->get_DRU_graph_type_names() : graph_type_names;
    bool unknown = false;
    chart_subtype = uint32_t(number_or_name(chart_keys[KEY_SUBTYPE], subtypes, &unknown));
    chart_format_type = uint32_t(number_or_name(
        chart_keys[KEY_FORMAT_TYPE], graph_maker ? graph_maker->get_DRU_color_table_names() : color_table_names));
    // A name no graph maker knows is refused when a client asked for it
    // over a socket. Another graph type's name (a pie asked as "linear")
    // still means the sub-maker's first subtype, and in-process chart code
    // keeps that reading for any name its panes offer.
    DRU_Request_Key_Reader *reader = get_DRU_key_reader();
    // Stays null unless the subtype was a text that matched nothing, which switches off the search
    // and the refusal below.
    KOF_String *asked = reader && unknown ? reader->DRU_value_for_key(chart_keys[KEY_SUBTYPE]) : nullptr;
    bool known_elsewhere = false;
    for (uint32_t i = 0; asked && graph_type_names && i < graph_type_names->length; ++i)
      if (graph_type_names->elements[i] && graph_type_names->elements[i]->KOF_string_view() == asked->KOF_string_view())
        known_elsewhere = true;
    DRU_Page_View_Request *owner = get_DRU_request();
    if (asked && !known_elsewhere && owner && owner->get_DRU_server()) {
      refuse_subtype(asked, subtypes);
      chart_subtype = 0;
    }
  }
  // Must follow the refusal, which may have changed sub_maker. The values are set before the
  // sub-maker begins its request, so they are in place when it starts.
  if (auto *data_maker = dynamic_cast<DRU_Data_Graph_Image_Maker *>(sub_maker)) {
    data_maker->set_DRU_chart_subtype(chart_subtype);
    data_maker->set_DRU_chart_format_type(chart_format_type);
  } else if (auto *error_maker = dynamic_cast<DRU_Error_Image_Maker *>(sub_maker)) {
    error_maker->set_DRU_chart_subtype(int32_t(chart_subtype));
    error_maker->set_DRU_chart_format_type(int32_t(chart_format_type));
  }
  if (sub_maker) sub_maker->DRU_begin_request();
}

void DRU_Chart_Image_Maker::set_DRU_image_width_height(float width, float height) {
  if (!sub_maker) {
    DRU_Image_Maker::set_DRU_image_width_height(width, height);
    return;
  }
  sub_maker->set_DRU_image_width_height(width, height);
  // Read back from the sub-maker rather than taken from the arguments, so this maker reports the
  // size the sub-maker settled on.
  image_width = sub_maker->get_DRU_image_width();
  image_height = sub_maker->get_DRU_image_height();
  is_default_size = sub_maker->is_default_size;
}

void DRU_Chart_Image_Maker::set_DRU_image_expiration(uint32_t seconds) {
  if (!sub_maker) {
    DRU_Image_Maker::set_DRU_image_expiration(seconds);
    return;
  }
  sub_maker->set_DRU_image_expiration(seconds);
  reply_expiration = sub_maker->get_DRU_reply_expiration();
}

uint32_t DRU_Chart_Image_Maker::DRU_read_request() {
  return sub_maker ? sub_maker->DRU_read_request() : DRU_Image_Maker::DRU_read_request();
}

void DRU_Chart_Image_Maker::DRU_take_client_record(NEV_Server_Client_Record *record) {
  if (sub_maker) sub_maker->DRU_take_client_record(record);
  else DRU_Image_Maker::DRU_take_client_record(record);
}

// The view is borrowed from the sub-maker until DRU_end_request. A status already set here, such
// as the bad request from refuse_subtype, takes precedence over the sub-maker's.
void DRU_Chart_Image_Maker::DRU_render() {
  if (!sub_maker) {
    DRU_Image_Maker::DRU_render();
    return;
  }
  sub_maker->DRU_render();
  set_DRU_view(sub_maker->get_DRU_view());
  // A failure the sub-maker's page shows is this reply's status too.
  if (!failure_status) failure_status = sub_maker->get_DRU_failure_status();
}

void DRU_Chart_Image_Maker::DRU_finish_render() {
  if (sub_maker) sub_maker->DRU_finish_render();
  DRU_Image_Maker::DRU_finish_render();
}

void DRU_Chart_Image_Maker::DRU_end_request() {
  // The view stays the sub-maker's: this maker only lets go of it.
  set_DRU_view(nullptr);
  // Runs after the view is dropped, so this maker holds no view of a sub-maker whose request has
  // ended. sub_maker keeps pointing at its slot until the next DRU_begin_request chooses again.
  if (sub_maker) sub_maker->DRU_end_request();
  DRU_Image_Maker::DRU_end_request();
}

// Reaches only the sub-maker current at the time of the call, and only if it is a graph maker. The
// qualifier is not retained, so the caller must keep it alive while it is set.
void DRU_Chart_Image_Maker::set_DRU_event_qualifier(ZQ_Root *qualifier) {
  event_qualifier = qualifier;
  if (auto *graph_maker = dynamic_cast<DRU_Graph_Image_Maker *>(sub_maker)) graph_maker->set_DRU_event_qualifier(qualifier);
}

void DRU_Chart_Image_Maker::set_DRU_attribute_qualifier(ZQ_Root *qualifier) {
  // Retaining before releasing keeps the object alive when the same qualifier is set again; null
  // simply clears the old one.
  if (qualifier) qualifier->KOF_retain();
  ZQ_RELEASE(attribute_qualifier);
  attribute_qualifier = qualifier;
  if (auto *graph_maker = dynamic_cast<DRU_Graph_Image_Maker *>(sub_maker))
    graph_maker->set_DRU_attribute_qualifier(qualifier);
}
