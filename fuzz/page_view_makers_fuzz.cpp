// Fuzzes the calendar, marker, bar, column and pie makers on arbitrary
// request text: the first byte picks the maker and its image size and
// whether the request ends after the render (as over a socket) or the
// maker keeps its view for the next input (as in process); the rest is the
// request, positional components and keys alike. The calendar reads its
// installed books (written once into a temporary configuration folder),
// keeps its month in range and its selected days within their room. The
// books and the makers are made before the first input.
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "pageview/charts/dru_calendar_image_maker.h"
#include "pageview/charts/dru_chart_template_books.h"
#include "pageview/charts/dru_simple_graph_makers.h"
#include "pageview/charts/dru_text_image_maker.h"
#include "pageview/core/dru_image_maker.h"
#include "pageview/core/dru_page_view_request.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string page_view_fuzz_configuration;

void page_view_fuzz_remove_configuration() {
  std::error_code error;
  if (!page_view_fuzz_configuration.empty()) std::filesystem::remove_all(page_view_fuzz_configuration, error);
}

const std::string &page_view_fuzz_folder() {
  if (page_view_fuzz_configuration.empty()) {
    char pattern[] = "/tmp/dru_page_view_makers_fuzz_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    page_view_fuzz_configuration = pattern;
    std::atexit(page_view_fuzz_remove_configuration);
    ZQ_Ref<KOF_String> templates(KOF_new_string(page_view_fuzz_configuration + "/" + DRU_TEMPLATES_SUBFOLDER));
    if (!DRU_write_chart_template_books(templates.get())) std::abort();
  }
  return page_view_fuzz_configuration;
}

template <class M>
DRU_Image_Maker *page_view_fuzz_maker(DRU_Page_View_Request *request) {
  DRU_Image_Maker *maker = (new M)->init_DRU_with_request(request);
  ZQ_Ref<KOF_String> folder(KOF_new_string(page_view_fuzz_folder()));
  maker->set_DRU_configuration_folder(folder.get());
  return maker;
}

DRU_Page_View_Request *page_view_fuzz_request = nullptr;
DRU_Image_Maker *page_view_fuzz_makers[5] = {};

}  // namespace

// The template books are written and the makers made once, before the
// first input: writing the books takes longer than any input may.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  page_view_fuzz_folder();
  DRU_Page_View_Request *request = page_view_fuzz_request = (new DRU_Page_View_Request)->KOF_init();
  DRU_Image_Maker *made[5] = {
      page_view_fuzz_maker<DRU_Calendar_Image_Maker>(request), page_view_fuzz_maker<DRU_Marker_Image_Maker>(request),
      page_view_fuzz_maker<DRU_Bar_Image_Maker>(request), page_view_fuzz_maker<DRU_Column_Image_Maker>(request),
      page_view_fuzz_maker<DRU_Pie_Image_Maker>(request)};
  for (int i = 0; i < 5; ++i) page_view_fuzz_makers[i] = made[i];
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  DRU_Page_View_Request *request = page_view_fuzz_request;
  DRU_Image_Maker **makers = page_view_fuzz_makers;
  const uint8_t choice = data[0];
  DRU_Image_Maker *maker = makers[(choice & 7) % 5];
  static const float sides[4] = {0, 120, 251, 640};
  std::string payload(128, '\0');
  payload[0] = '1';
  payload[1] = '1';
  payload[2] = 2;
  payload.append(reinterpret_cast<const char *>(data + 1), size - 1);
  ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
      reinterpret_cast<const uint8_t *>(payload.data()), uint32_t(payload.size())));
  // Positional components need the request's form index: the parse reads
  // them (and may choose the error maker, which is not driven here).
  request->DRU_parse_request(bytes.get());
  const float side = sides[(choice >> 3) & 3];
  maker->set_DRU_image_width_height(side, side * 0.75f);
  maker->set_DRU_image_expiration(60);
  maker->DRU_read_request();
  if (auto *calendar = dynamic_cast<DRU_Calendar_Image_Maker *>(maker)) {
    if (calendar->get_DRU_month() < 1 || calendar->get_DRU_month() > 12) std::abort();
    if (calendar->get_DRU_year() < 0 || calendar->get_DRU_year() > 4000) std::abort();
    if (calendar->get_DRU_selected_days()->length > 31) std::abort();
  }
  maker->DRU_render();
  if (auto *calendar = dynamic_cast<DRU_Calendar_Image_Maker *>(maker))
    if (calendar->get_DRU_week_rows() < 4 || calendar->get_DRU_week_rows() > 6) std::abort();
  maker->DRU_finish_render();
  if (choice & 0x80) maker->DRU_end_request();
  return 0;
}
