// Fuzzes the browser events against a live headless session: a session
// whose window holds a content view with two subviews, bound to a web
// maker; the first byte picks the event operation, the rest is split at
// newlines into the request's values (view name, x, y, button, ts, key,
// text value, controller and registration names). After each event the
// body update and the view SVG are written, so the pages see whatever
// state the events left.
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "pageview/web/dru_web_image_maker.h"
#include "pageview/web/dru_web_user_facility.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"

#include <string>
#include <vector>

namespace {

const uint32_t k_operations[] = {
    DRU_WEB_CLICK,      DRU_WEB_DBLCLICK,   DRU_WEB_MOUSEDOWN,  DRU_WEB_MOUSEENTER,  DRU_WEB_MOUSEMOVE,
    DRU_WEB_MOUSEUP,    DRU_WEB_TOUCHSTART, DRU_WEB_TOUCHMOVE,  DRU_WEB_TOUCHEND,    DRU_WEB_TOUCHCANCEL,
    DRU_WEB_MOUSELEAVE, DRU_WEB_KEYDOWN,    DRU_WEB_KEYUP,      DRU_WEB_SCROLL,      DRU_WEB_WHEEL,
    DRU_WEB_FORM,       DRU_WEB_COMMITTEXT, DRU_WEB_IMPORT,     DRU_WEB_VIEW,        DRU_WEB_ANIMATE,
};

struct Events_Fuzz_Session {
  ZQ_Ref<DRU_Web_User_Facility> session{(new DRU_Web_User_Facility)->KOT_init_with_kind(KOT_FACILITY_REMOTE)};
  ZQ_Ref<KOI_Window> window{static_cast<KOI_Window *>((new KOI_Window)->KOF_init())};
  ZQ_Ref<DRU_Web_Image_Maker> maker{static_cast<DRU_Web_Image_Maker *>((new DRU_Web_Image_Maker)->KOF_init())};
  Events_Fuzz_Session() {
    KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
    ZQ_Ref<KOI_View> content(static_cast<KOI_View *>((new KOI_View)->KOI_init_with_frame({{0, 0}, {640, 480}})));
    window->KOI_update_to_content_view(content.get());
    for (int i = 0; i < 2; ++i) {
      ZQ_Ref<KOI_View> child(
          static_cast<KOI_View *>((new KOI_View)->KOI_init_with_frame({{i * 320.0, 0}, {i * 320.0 + 320, 480}})));
      content->KOI_add_subview(child.get());
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 14)) return 0;
  static Events_Fuzz_Session *bench = new Events_Fuzz_Session;
  DRU_Web_Image_Maker *maker = bench->maker.get();
  std::vector<ZQ_Ref<KOF_String>> values;
  std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
  size_t start = 0;
  while (values.size() < 9) {
    const size_t end = rest.find('\n', start);
    const std::string part = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty part stands for an absent key.
    values.emplace_back(part.empty() ? nullptr : KOF_new_string(part));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  values.resize(9);
  bench->session->KOF_retain();
  maker->session = bench->session.get();
  maker->window = bench->window.get();
  maker->operation_code = k_operations[data[0] % (sizeof k_operations / sizeof k_operations[0])];
  maker->view_name = values[0].get();
  maker->x_value = values[1].get();
  maker->y_value = values[2].get();
  maker->button = values[3].get();
  maker->ts = values[4].get();
  maker->key_value = values[5].get();
  maker->text_value = values[6].get();
  maker->controller_name = values[7].get();
  maker->registration_name = values[8].get();
  maker->page_kind = DRU_PAGE_NOTHING;
  switch (maker->operation_code) {
    case DRU_WEB_MOUSELEAVE: maker->DRU_mouse_leave(); break;
    case DRU_WEB_KEYDOWN:
    case DRU_WEB_KEYUP: maker->DRU_keyboard_event(); break;
    case DRU_WEB_SCROLL: maker->DRU_scroll_event(); break;
    case DRU_WEB_WHEEL: maker->DRU_wheel_event(); break;
    case DRU_WEB_FORM: maker->DRU_text_field_entry(); break;
    case DRU_WEB_COMMITTEXT: maker->DRU_commit_text(); break;
    case DRU_WEB_IMPORT: maker->DRU_import_file(); break;
    case DRU_WEB_VIEW:
    case DRU_WEB_ANIMATE: break;
    default: maker->DRU_mouse_event(); break;
  }
  ZQ_Ref<KOF_String> output((new KOF_String)->KOF_init());
  maker->DRU_write_body_update(output.get());
  output->KOF_remove_all_elements();
  maker->DRU_write_view_svg(output.get());
  maker->window = nullptr;
  // Releases the maker's reference on the session and clears its values.
  maker->DRU_end_request();
  return 0;
}
