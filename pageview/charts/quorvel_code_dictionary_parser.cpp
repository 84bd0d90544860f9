/*
 * Runs a chart maker in process from the bytes of a chart-code dictionary. One request object, set
 * up once in KOF_init, parses the bytes of each update and chooses the maker; the maker then
 * reads, draws and shows its view through the view host. The two qualifiers are borrowed and
 * handed on during an update, so they must be associated before it and outlive their use.
 */
#include "pageview/charts/quorvel_code_dictionary_parser.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "net/client/qc_dictionary_constructor.h"
#include "pageview/charts/dru_chart_image_maker.h"
#include "pageview/charts/dru_graph_image_maker.h"
#include "pageview/core/dru_maker_protocol.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_server_view_host.h"
#include "toolkit/documents/kot_user_facility.h"

ZQ_DEFINE_CLASS(QuorvelCodeDictionaryParser, ZQ_Root, {}, {})

QuorvelCodeDictionaryParser *QuorvelCodeDictionaryParser::KOF_init() {
  ZQ_Root::KOF_init();
  view_host = (new DRU_In_Process_View_Host)->init_DRU_with_user_facility(KOT_User_Facility::get_KOT_shared_user_facility());
  request = static_cast<DRU_Page_View_Request *>((new DRU_Page_View_Request)->NEV_init_with_server(nullptr));
  request->set_NEV_input_form(QC_DICTIONARY_INPUT_FORM);
  request->set_NEV_key_mode(QC_DICTIONARY_KEY_MODE);
  request->set_NEV_byte_order(QC_DICTIONARY_BYTE_ORDER);
  request->set_DRU_view_host(view_host);
  return this;
}

QuorvelCodeDictionaryParser::~QuorvelCodeDictionaryParser() {
  // The request is parted from the host before either is released, so a request that someone else
  // still retains does not point to a freed host.
  if (request) request->set_DRU_view_host(nullptr);
  ZQ_RELEASE(request);
  ZQ_RELEASE(view_host);
}

void QuorvelCodeDictionaryParser::QC_associate_with_view(ZQ_Root *view) { view_host->set_DRU_host_view(view); }
void QuorvelCodeDictionaryParser::QC_associate_with_event_qualifier(ZQ_Root *qualifier) { event_qualifier = qualifier; }
void QuorvelCodeDictionaryParser::QC_associate_with_attribute_qualifier(ZQ_Root *qualifier) {
  attribute_qualifier = qualifier;
}

void QuorvelCodeDictionaryParser::QC_update_using_dictionary_constructor(QuorvelCodeDictionaryConstructor *constructor) {
  if (!constructor) return;
  const uint8_t *data = constructor->QC_updated_component_data();
  const uint32_t length = constructor->get_QC_component_bytes_length();
  // Nil data ends the update before the request is touched, so the maker chosen earlier stays the
  // current one.
  if (!data) return;
  // The bytes are wrapped without copying; the request copies what it keeps.
  ZQ_Ref<KOF_Bytes> payload((new KOF_Bytes)->KOF_bytes_init_link_to_count(const_cast<uint8_t *>(data), length));
  request->DRU_parse_request(payload.get());
  DRU_Maker_Protocol *maker = request->DRU_chosen_maker();
  if (!maker) return;
  ZQ_Root *object = maker->DRU_maker_object();
  // Set before the maker reads and renders, so that the qualifier is in place while the series are
  // filled; a maker of neither kind runs without one.
  if (auto *chart = dynamic_cast<DRU_Chart_Image_Maker *>(object)) chart->set_DRU_attribute_qualifier(attribute_qualifier);
  else if (auto *graph = dynamic_cast<DRU_Graph_Image_Maker *>(object)) graph->set_DRU_attribute_qualifier(attribute_qualifier);
  maker->DRU_read_request();
  maker->DRU_take_client_record(nullptr);
  maker->DRU_render();
  // The event qualifier is handed over only once the render has run, just before the finishing
  // step.
  if (auto *chart = dynamic_cast<DRU_Chart_Image_Maker *>(object)) chart->set_DRU_event_qualifier(event_qualifier);
  else if (auto *graph = dynamic_cast<DRU_Graph_Image_Maker *>(object)) graph->set_DRU_event_qualifier(event_qualifier);
  maker->DRU_finish_render();
}

uint8_t QuorvelCodeDictionaryParser::QC_export_to_quorvel_builder() {
  ZQ_Autorelease_Scope scope;
  DRU_Maker_Protocol *maker = request ? request->DRU_chosen_maker() : nullptr;
  return maker ? maker->DRU_export_to_builder() : 0;
}
