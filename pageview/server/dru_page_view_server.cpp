#include "pageview/server/dru_page_view_server.h"

#include "engine/documents/hk_display_layer.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/text/kof_date.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "foundation/files/kof_user_defaults.h"
#include "foundation/threads/kof_thread.h"
#include "net/server/nev_http_response_header.h"
#include "net/server/nev_request_input_string.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/admin/dru_admin_image_maker.h"
#include "pageview/cache/dru_cache_image_maker.h"
#include "pageview/cache/dru_response_cache.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_image_maker.h"
#include "pageview/core/dru_maker_protocol.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_server_view_host.h"
#include "platform/cpu/zqp_usable_processors.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/model/view/kot_coordinate_layer.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

ZQ_DEFINE_CLASS(DRU_Page_View_Server, NEV_Socket_Server, {}, {})
ZQ_DEFINE_CLASS(DRU_Image_Renderer, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(DRU_Page_View_Delegate, NEV_Client_State_Delegate, {}, {})

namespace {

constexpr const char *page_view_store_trap =
    "DRU-URL security trap: A cache store can not come from an external source. It must come directly from a local "
    "client through the channel port number. If you want to protect your server cache then block the channel port "
    "number through your firewall.\n";
constexpr const char *page_view_admin_trap =
    "DRU-URL security trap: An administrative request can not come from a remote source. It must come directly from "
    "a local client through the channel port number. If you want to protect your admin instructions then block the "
    "channel port number through your firewall.\n";
// The most of a request's head a maker is handed (its cookies).
constexpr size_t DRU_REQUEST_HEAD_LIMIT = 16384;

constexpr const char *page_view_not_found_text =
    "The response to your request can not be found. This usually occurs when the response has expired. Please "
    "contact the web master to correct this situation.";

// The maker's processing level as the socket server counts it.
uint32_t page_view_level(uint32_t level) { return level <= 1 ? level : 2; }

}  // namespace

// ---- Server ----

DRU_Page_View_Server *DRU_Page_View_Server::KOF_init() {
  NEV_Socket_Server::KOF_init();
  set_NEV_extension(nullptr);
  set_NEV_direct_body_limit(DRU_Page_View_Server::DRU_direct_body_limit_setting());
  set_NEV_select_timeout(DRU_SERVER_LOOP_WAIT);
  // Delegates are workers of a pool, not kept per connection.
  set_NEV_keeps_delegates_with_clients(0);
  DRU_apply_load_settings();
  return this;
}

DRU_Page_View_Server::~DRU_Page_View_Server() {
  if (light_scanner) light_scanner->KOF_release();
}

uint8_t DRU_Page_View_Server::NEV_request_is_light(NEV_Server_Client_Record *record) {
  const double pixels = request_pixels(record);
  return pixels > 0 && pixels * double(DRU_PIXEL_GATE_SMALL_SHARE) <= double(pixel_gate.budget()) ? 1 : 0;
}

uint8_t DRU_Page_View_Server::NEV_request_is_long(NEV_Server_Client_Record *record) {
  const double pixels = request_pixels(record);
  return pixels > 0 && pixels * double(DRU_PIXEL_GATE_SMALL_SHARE) > double(pixel_gate.budget()) ? 1 : 0;
}

double DRU_Page_View_Server::request_pixels(NEV_Server_Client_Record *record) {
  KOF_Bytes *payload = record ? record->input_bytes : nullptr;
  if (!payload || payload->length > DRU_LIGHT_REQUEST_BYTES) return 0;
  if (!light_scanner) {
    light_scanner = (new NEV_Request_Input_String)->NEV_init_with_server(this);
    light_scanner->set_NEV_key_mode(NEV_KEY_MODE_PAIRS);
    // A compressed payload is read no further than a light one goes.
    light_scanner->set_NEV_maximum_inflated_length(DRU_LIGHT_REQUEST_BYTES);
  }
  light_scanner->NEV_read_input(payload);
  float width = NAN, height = NAN;
  ZQ_Ref<KOF_String> width_key(KOF_new_string("image_width")), height_key(KOF_new_string("image_height"));
  KOF_String *keyed_width = light_scanner->NEV_value_for_name(width_key.get());
  KOF_String *keyed_height = light_scanner->NEV_value_for_name(height_key.get());
  bool sized = false;
  if (keyed_width && keyed_height) {
    // The keyed sides, read as the size text's halves are.
    ZQ_Ref<KOF_String> size(KOF_new_string(KOF_text(keyed_width) + "," + KOF_text(keyed_height)));
    sized = DRU_Page_View_Request::DRU_parse_size_text(size.get(), &width, &height);
  } else if (KOF_String_List *components = light_scanner->get_NEV_components(); components && components->length >= 4) {
    // The positional forms: the size after the output type, or in its place.
    sized = (components->length >= 5 && DRU_Page_View_Request::DRU_parse_size_text(components->elements[4], &width, &height)) ||
            DRU_Page_View_Request::DRU_parse_size_text(components->elements[3], &width, &height);
  }
  if (!sized || !(width > 0) || !(height > 0)) return 0;
  return double(width) * double(height);
}

namespace {

// A user default's number, or `fallback` when it is missing or not above 0.
double page_view_setting(const char *name, double fallback) {
  ZQ_Ref<KOF_String> key(KOF_new_string(name));
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  const double value = defaults && defaults->KOF_object_for_key(key.get()) ? defaults->KOF_double_for_key(key.get()) : 0;
  return value > 0 ? value : fallback;
}

}  // namespace

void DRU_apply_allocator_settings() {
  static std::once_flag allocator_set;
  std::call_once(allocator_set, [] {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, int(DRU_RENDER_MMAP_THRESHOLD));
    mallopt(M_TRIM_THRESHOLD, int(4 * DRU_RENDER_MMAP_THRESHOLD));
#endif
  });
}

void DRU_Page_View_Server::DRU_apply_load_settings() {
  // Memory the workers free goes back to the system once they are idle.
  DRU_apply_allocator_settings();
  // One worker per processor the process may run on (its affinity mask,
  // its control group's CPU quota), unless the setting says otherwise.
  const double workers = page_view_setting(DRU_RENDER_WORKERS_KEY, double(ZQP_usable_processor_count()));
  set_NEV_worker_limit(uint32_t(std::min(workers, 1024.0)));
  set_NEV_queue_limit(uint32_t(std::min(page_view_setting(DRU_RENDER_QUEUE_KEY, DRU_DEFAULT_RENDER_QUEUE), 1024.0)));
  const double places = double(get_NEV_worker_limit()) + double(get_NEV_queue_limit());
  set_NEV_peer_share(uint32_t(std::min(page_view_setting(DRU_RENDER_PEER_SHARE_KEY, std::max(1.0, std::floor(places / 2))),
                                       2048.0)));
  set_NEV_header_seconds(page_view_setting(DRU_HEADER_SECONDS_KEY, NEV_DEFAULT_HEADER_SECONDS));
  set_NEV_queue_wait_seconds(page_view_setting(DRU_RENDER_WAIT_KEY, DRU_DEFAULT_RENDER_WAIT));
  pixel_budget = DRU_Page_View_Request::DRU_pixel_budget_setting();
  // Pictures placed in books: none past the pixel budget is decoded, and
  // what they keep decoded stays within "DRU_picture_memory_budget".
  KOI_set_picture_pixel_budget(pixel_budget);
  KOI_set_picture_memory_budget(uint64_t(page_view_setting(DRU_PICTURE_MEMORY_BUDGET_KEY, 0)));
  pixel_gate.set_budget(uint64_t(page_view_setting(DRU_PIXELS_IN_FLIGHT_KEY, 2.0 * double(pixel_budget))));
  const double port = page_view_setting(DRU_SERVER_BASE_PORT_KEY, 0);
  if (port >= 1 && port <= 65535) set_NEV_base_port(uint32_t(port));
}

// ---- Pixel gate ----

void DRU_Pixel_Gate::set_budget(uint64_t pixels) {
  std::lock_guard<std::mutex> hold(lock_);
  budget_ = pixels;
}

bool DRU_Pixel_Gate::fits(uint64_t pixels, const std::string &peer) const {
  if (in_flight_ == 0) return true;
  if (in_flight_ + pixels > budget_) return false;
  if (peer.empty()) return true;
  auto held = held_by_peer_.find(peer);
  return held == held_by_peer_.end() || held->second + pixels <= budget_ / 2;
}

bool DRU_Pixel_Gate::acquire(uint64_t pixels, const std::string &peer, double deadline, const volatile uint32_t *stop) {
  std::unique_lock<std::mutex> hold(lock_);
  if (pixels * DRU_PIXEL_GATE_SMALL_SHARE <= budget_) return true;
  pixels = std::min(pixels, budget_);
  // The deadline is in the time the server's records keep (the system's
  // real time).
  auto stopped = [&] {
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return (stop && *stop) || (deadline > 0 && now >= deadline);
  };
  if (!fits(pixels, peer) || !line_.empty()) {
    // In line: the first waiter that fits goes; a later one never passes
    // an earlier one that fits, so no render waits forever behind a
    // stream of others.
    auto mine = line_.insert(line_.end(), Waiter{pixels, peer});
    for (;;) {
      if (fits(pixels, peer)) {
        bool earlier_fits = false;
        for (auto other = line_.begin(); other != mine && !earlier_fits; ++other)
          earlier_fits = fits(other->pixels, other->peer);
        if (!earlier_fits) break;
      }
      if (stopped()) {
        line_.erase(mine);
        hold.unlock();
        freed_.notify_all();
        return false;
      }
      // Looks again at every release, and at least every 50 ms for the
      // deadline and the stop flag.
      freed_.wait_for(hold, std::chrono::milliseconds(50));
    }
    line_.erase(mine);
  }
  in_flight_ += pixels;
  if (!peer.empty()) held_by_peer_[peer] += pixels;
  peak_ = std::max(peak_, in_flight_);
  // The next in line may fit beside this one too.
  if (!line_.empty()) freed_.notify_all();
  return true;
}

uint32_t DRU_Pixel_Gate::waiting() {
  std::lock_guard<std::mutex> hold(lock_);
  return uint32_t(line_.size());
}

void DRU_Pixel_Gate::release(uint64_t pixels, const std::string &peer) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (pixels * DRU_PIXEL_GATE_SMALL_SHARE <= budget_) return;
    pixels = std::min(pixels, budget_);
    in_flight_ = pixels > in_flight_ ? 0 : in_flight_ - pixels;
    if (auto held = held_by_peer_.find(peer); !peer.empty() && held != held_by_peer_.end()) {
      held->second = pixels >= held->second ? 0 : held->second - pixels;
      if (held->second == 0) held_by_peer_.erase(held);
    }
  }
  freed_.notify_all();
}

void DRU_Pixel_Gate::charge(uint64_t pixels, const std::string &peer) {
  if (!pixels) return;
  std::lock_guard<std::mutex> hold(lock_);
  in_flight_ += pixels;
  if (!peer.empty()) held_by_peer_[peer] += pixels;
  peak_ = std::max(peak_, in_flight_);
}

void DRU_Pixel_Gate::discharge(uint64_t pixels, const std::string &peer) {
  if (!pixels) return;
  {
    std::lock_guard<std::mutex> hold(lock_);
    in_flight_ = pixels > in_flight_ ? 0 : in_flight_ - pixels;
    if (auto held = held_by_peer_.find(peer); !peer.empty() && held != held_by_peer_.end()) {
      held->second = pixels >= held->second ? 0 : held->second - pixels;
      if (held->second == 0) held_by_peer_.erase(held);
    }
  }
  freed_.notify_all();
}

uint64_t DRU_Pixel_Gate::in_flight() {
  std::lock_guard<std::mutex> hold(lock_);
  return in_flight_;
}

uint64_t DRU_Pixel_Gate::peak() {
  std::lock_guard<std::mutex> hold(lock_);
  return peak_;
}

uint32_t DRU_Page_View_Server::DRU_direct_body_limit_setting() {
  ZQ_Ref<KOF_String> key(KOF_new_string(DRU_DIRECT_BODY_LIMIT_KEY));
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  const int32_t value = defaults && defaults->KOF_object_for_key(key.get()) ? defaults->KOF_integer_for_key(key.get()) : 0;
  return value > 0 ? uint32_t(value) : DRU_DEFAULT_DIRECT_BODY_LIMIT;
}

DRU_Response_Cache *DRU_Page_View_Server::get_DRU_response_cache() {
  return dynamic_cast<DRU_Response_Cache *>(get_NEV_extension());
}

uint8_t DRU_Page_View_Server::NEV_open_listening_socket() {
  uint8_t opened = NEV_Socket_Server::NEV_open_listening_socket();
  DRU_Response_Cache *cache = get_DRU_response_cache();
  if (get_DRU_allows_cache_requests() && !cache) {
    ZQ_Ref<DRU_Response_Cache> made((new DRU_Response_Cache)->KOF_init());
    made->get_DRU_cache_lock()->KOF_lock();
    set_NEV_extension(made.get());
    made->get_DRU_cache_lock()->KOF_unlock();
  } else if (!get_DRU_allows_cache_requests() && cache) {
    ZQ_Ref<DRU_Response_Cache> taken(cache);
    cache->KOF_retain();
    cache->get_DRU_cache_lock()->KOF_lock();
    set_NEV_extension(nullptr);
    cache->get_DRU_cache_lock()->KOF_unlock();
  }
  return opened;
}

// ---- Image renderer ----

void DRU_Image_Renderer::DRU_render_view_of_output_type_bytes_length(DRU_View_Host *host, int32_t output_type,
                                                                     const uint8_t **bytes, uint32_t *length) {
  encoded.clear();
  *bytes = nullptr;
  *length = 0;
  auto *view = host ? dynamic_cast<HK_Graphic_View_Master *>(host->get_DRU_shown_view()) : nullptr;
  if (!view || output_type == DRU_OUTPUT_PDF) return;
  KOT_Coordinate_Layer *coordinates = view->get_KOT_coordinate_layer();
  auto *display = view->get_KOT_display_layer();
  if (!coordinates || !display) return;
  const KOT_Rectangle page = coordinates->get_KOT_page_rectangle();
  const double width = std::floor(page.maximum.x - page.minimum.x), height = std::floor(page.maximum.y - page.minimum.y);
  if (!(width >= 1 && height >= 1)) return;
  cairo_surface_t *surface = ZQP_pixel_surface_create(uint32_t(width), uint32_t(height));
  if (!surface) return;
  ZQP_Bitmap bitmap;
  {
    ZQ_Ref<HK_CG_Drawing_Context> context(
        (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, width, height));
    // A page served as an image shows no selection markers.
    context->set_HK_shows_edit_marks(0);
    if (auto *engine_display = dynamic_cast<HK_Display_Layer *>(display))
      engine_display->HK_draw_in_context_through_cache(context.get());
    else
      display->HK_draw_in_context(context.get());
    context->HK_flush();
  }
  const bool read = ZQP_pixel_surface_read(surface, &bitmap);
  ZQP_surface_destroy(surface);
  if (!read) return;
  ZQP_Image_Write_Options options;
  ZQP_Image_Format format = ZQP_IMAGE_PNG;
  // Any other type a maker leaves to the renderer is a PNG.
  if (!DRU_image_encoding_for_output_type(output_type, &format, &options))
    DRU_image_encoding_for_output_type(DRU_OUTPUT_PNG, &format, &options);
  if (!ZQP_image_write(bitmap, format, options, &encoded)) encoded.clear();
  *bytes = encoded.data();
  *length = uint32_t(encoded.size());
}

// ---- Delegate ----

DRU_Page_View_Delegate *DRU_Page_View_Delegate::NEV_init_with_server(NEV_Socket_Server *owner) {
  NEV_Client_State_Delegate::NEV_init_with_server(owner);
  image_renderer = nullptr;
  request = nullptr;
  response_header = nullptr;
  view_host = nullptr;
  store_instruction = KOF_new_string("store");
  return this;
}

DRU_Page_View_Delegate::~DRU_Page_View_Delegate() {
  if (request) {
    request->set_DRU_view_host(nullptr);
    request->KOF_release();
  }
  if (view_host) view_host->KOF_release();
  if (image_renderer) image_renderer->KOF_release();
  if (response_header) response_header->KOF_release();
  if (store_instruction) store_instruction->KOF_release();
}

void DRU_Page_View_Delegate::set_DRU_view_host(DRU_Server_View_Host *host) {
  if (host) host->KOF_retain();
  if (view_host) view_host->KOF_release();
  view_host = host;
  if (request) request->set_DRU_view_host(host);
}

DRU_Page_View_Server *DRU_Page_View_Delegate::page_view_server() const {
  return dynamic_cast<DRU_Page_View_Server *>(server);
}

uint8_t DRU_Page_View_Delegate::is_direct() const {
  return request && request->get_NEV_input_form() == NEV_INPUT_DIRECT;
}

void DRU_Page_View_Delegate::NEV_process_client(NEV_Server_Client_Record *client) {
  if (!request) {
    image_renderer = static_cast<DRU_Image_Renderer *>((new DRU_Image_Renderer)->KOF_init());
    request = (new DRU_Page_View_Request)->NEV_init_with_server(server);
    response_header = (new NEV_HTTP_Response_Header)->KOF_init();
    ZQ_Ref<DRU_Server_View_Host> host((new DRU_Server_View_Host)->KOF_init());
    set_DRU_view_host(host.get());
  }
  if (clock) clock->KOF_init_with_current_time();
  closes_connection = client->state == NEV_CLIENT_ONE_SHOT;
  if (DRU_Page_View_Server *owner = page_view_server(); owner && owner->get_DRU_pixel_budget())
    request->set_DRU_pixel_budget(owner->get_DRU_pixel_budget());
  request->set_NEV_byte_order(client->byte_order);
  request->set_DRU_peer_address(client->peer_address);
  request->set_DRU_posted(client->posted_request ? 1 : 0);
  request->set_DRU_trust(
      DRU_Page_View_Request::DRU_trust_for_peer_loopback(client->is_same_user_peer, client->is_loopback_peer));
  request->DRU_parse_request(client->input_bytes);
  accepts_deflate = 1;
  if (is_direct()) {
    const KOF_Bytes *head = client->input_bytes;
    accepts_deflate = head ? NEV_head_accepts_deflate(reinterpret_cast<const char *>(head->elements), head->length) : 0;
    // The head alone (its cookies), without the body after its blank line.
    if (head) {
      const std::string_view bytes(reinterpret_cast<const char *>(head->elements), head->length);
      const size_t end = bytes.find("\r\n\r\n");
      request->set_DRU_request_head(std::string(bytes.substr(0, std::min(end, DRU_REQUEST_HEAD_LIMIT))).c_str());
    }
  }
  DRU_Page_View_Server *owner = page_view_server();
  auto allowed = [owner](uint8_t (DRU_Page_View_Server::*permission)() const) {
    return owner && (owner->*permission)();
  };
  switch (request->get_DRU_request_kind()) {
    case DRU_KIND_FILE:
      if (!allowed(&DRU_Page_View_Server::get_DRU_allows_file_requests)) {
        DRU_serve_refusal(client);
      } else if (request->get_DRU_image_output_type() == DRU_OUTPUT_DEFAULT) {
        DRU_serve_service_request(client);
      } else if (request->get_DRU_image_output_type() == DRU_OUTPUT_TEXT ||
                 request->get_DRU_image_output_type() == DRU_OUTPUT_BYTES) {
        DRU_serve_image_request(client);
      }
      break;
    case DRU_KIND_EXECUTE:
      if (allowed(&DRU_Page_View_Server::get_DRU_allows_execute_requests)) DRU_serve_service_request(client);
      else DRU_serve_refusal(client);
      break;
    case DRU_KIND_CACHE:
      if (allowed(&DRU_Page_View_Server::get_DRU_allows_cache_requests)) DRU_serve_cache_request(client);
      else DRU_serve_refusal(client);
      break;
    case DRU_KIND_ADMIN:
      if (allowed(&DRU_Page_View_Server::get_DRU_allows_admin_requests)) DRU_serve_admin_request(client);
      else DRU_serve_refusal(client);
      break;
    case DRU_KIND_IMAGE:
      if (allowed(&DRU_Page_View_Server::get_DRU_allows_graph_requests)) DRU_serve_image_request(client);
      else DRU_serve_refusal(client);
      break;
    default:
      KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
          ZQ_SEL("NEV_process_client:"), this, KOF_note("No image maker type has been assigned."));
      break;
  }
}

KOF_Bytes *DRU_Page_View_Delegate::new_reply(uint32_t status, int32_t method, const uint8_t *body, uint32_t length,
                                             uint32_t expiration, uint32_t content_type, uint32_t encoding) {
  KOF_Bytes *output = (new KOF_Bytes)->KOF_init_with_capacity(length + 256);
  response_header->set_NEV_status(status);
  response_header->set_NEV_method_code(method);
  response_header->set_NEV_body(body);
  response_header->set_NEV_body_length(length);
  response_header->set_NEV_expiration_seconds(expiration);
  response_header->set_NEV_content_type(content_type);
  response_header->set_NEV_content_encoding(encoding);
  response_header->set_NEV_closes_connection(closes_connection);
  response_header->set_NEV_is_error_reply(status >= 400 || error_reply);
  // A busy reply says when to come again.
  const uint32_t retry = server ? server->get_NEV_busy_retry_seconds() : 1;
  response_header->set_NEV_retry_after_seconds(status == NEV_STATUS_SERVICE_UNAVAILABLE ? (retry ? retry : 1) : 0);
  response_header->set_NEV_output(output);
  response_header->NEV_build_response();
  response_header->set_NEV_output(nullptr);
  response_header->set_NEV_body(nullptr);
  response_header->set_NEV_body_length(0);
  return output;
}

void DRU_Page_View_Delegate::DRU_serve_refusal(NEV_Server_Client_Record *client) {
  // A packet client takes the empty reply; an HTTP client (a browser, a
  // script) would see its connection close with nothing at all, so it is
  // told in a reply of its own why the request was not served.
  if (is_direct()) {
    static constexpr char refusal[] =
        "This server does not take requests of this kind: its preferences do not permit them.\n";
    DRU_hand_over_reply_owned_client_record(
        new_reply(NEV_STATUS_FORBIDDEN, request->get_NEV_method_code(), reinterpret_cast<const uint8_t *>(refusal),
                  uint32_t(sizeof refusal - 1), 0, NEV_CONTENT_PLAIN_TEXT, NEV_ENCODING_IDENTITY),
        1, client);
    return;
  }
  DRU_hand_over_reply_owned_client_record((new KOF_Bytes)->KOF_init(), 1, client);
}

void DRU_Page_View_Delegate::DRU_serve_image_request(NEV_Server_Client_Record *client) {
  DRU_Maker_Protocol *maker = request->DRU_chosen_maker();
  if (!maker) return;
  DRU_Page_View_Server *owner = page_view_server();
  DRU_Response_Cache *cache = owner ? owner->get_DRU_response_cache() : nullptr;
  ZQ_Ref<DRU_Cache_Request_Entry> entry;
  if (response_header->get_NEV_location()) response_header->get_NEV_location()->KOF_remove_all_elements();
  if (cache && KOF_view(request->get_DRU_cache_instruction()) == KOF_view(store_instruction)) {
    // Stores come only in the direct form and from a local peer.
    if (is_direct() && request->get_DRU_trust() >= DRU_TRUST_LOCAL) {
      DRU_Cache_Request_Entry *stored =
          cache->DRU_store_entry_for_session_request(request->get_DRU_session_name(), request->get_DRU_request_name());
      if (stored) {
        stored->KOF_retain();
        entry = ZQ_Ref<DRU_Cache_Request_Entry>(stored);
      }
      const char *answer = stored ? "CACHE: OK" : "CACHE: INVALID ENTRY";
      DRU_hand_over_reply_owned_client_record(
          new_reply(NEV_STATUS_OK, request->get_NEV_method_code(), reinterpret_cast<const uint8_t *>(answer),
                    uint32_t(std::strlen(answer)), 0, NEV_CONTENT_PLAIN_TEXT, NEV_ENCODING_IDENTITY),
          1, client);
      // Nothing to store into: the answer above is the whole reply.
      if (!stored) {
        maker->DRU_end_request();
        return;
      }
    } else {
      fputs(page_view_store_trap, stderr);
    }
  }
  client->processing_level = page_view_level(maker->DRU_read_request());
  if (KOF_Bytes *prepared = maker->DRU_prepared_reply()) {
    if (!entry.get()) DRU_hand_over_reply_owned_client_record(prepared, 1, client);
    else prepared->KOF_release();
    maker->DRU_end_request();
    return;
  }
  maker->DRU_take_client_record(client);
  // The render's pixels wait until they fit beside those in flight; they
  // are held until the reply is encoded.
  DRU_Pixel_Gate *gate = owner ? owner->DRU_pixel_gate() : nullptr;
  uint64_t pixels = 0;
  if (auto *sized = dynamic_cast<DRU_Image_Maker *>(maker->DRU_maker_object())) {
    pixels = sized->get_DRU_is_default_size() ? uint64_t(1024) * 1024
                                              : uint64_t(sized->get_DRU_image_width()) * uint64_t(sized->get_DRU_image_height());
  }
  // Local peers (a Unix socket) have no share of the gate.
  const std::string peer = std::strcmp(client->peer_address, "local") == 0 ? std::string() : client->peer_address;
  // A render that cannot begin in time is answered busy (503 with
  // Retry-After), as a request no worker took in time is; one whose peer
  // has gone is dropped.
  if (gate && pixels && !gate->acquire(pixels, peer, owner->NEV_start_deadline_for(client), &cancelled)) {
    maker->DRU_finish_render();
    if (!cancelled) {
      DRU_hand_over_reply_owned_client_record(owner->NEV_new_busy_reply(), 1, client);
    }
    maker->DRU_end_request();
    return;
  }
  struct Gate_Release {
    DRU_Pixel_Gate *gate;
    uint64_t pixels;
    const std::string &peer;
    ~Gate_Release() {
      if (gate && pixels) gate->release(pixels, peer);
    }
  } gate_release{gate, pixels, peer};
  // What the render's picture decodes take (four bytes a pixel) counts in
  // its cost at the gate, beside its page's pixels, until it ends.
  struct Decode_Cost : KOI_Picture_Decode_Meter {
    DRU_Pixel_Gate *gate;
    const std::string &peer;
    uint64_t pixels = 0;
    Decode_Cost(DRU_Pixel_Gate *g, const std::string &p) : gate(g), peer(p) {}
    void KOI_picture_decoded(uint64_t bytes) override {
      const uint64_t more = (bytes + 3) / 4;
      pixels += more;
      if (gate) gate->charge(more, peer);
    }
    ~Decode_Cost() override {
      if (gate) gate->discharge(pixels, peer);
    }
  } decode_cost{gate, peer};
  const KOI_Picture_Decode_Meter_Scope decode_meter(&decode_cost);
  maker->DRU_render();
  // A request whose peer has gone (or that went stale) meanwhile is not
  // drawn and encoded for nobody: its worker is free at once.
  if (cancelled) {
    maker->DRU_finish_render();
    maker->DRU_end_request();
    return;
  }

  int32_t output_type = request->get_DRU_image_output_type();
  const int32_t kind = request->get_DRU_request_kind();
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  ZQ_Ref<KOF_Bytes> deflated;
  const uint8_t *body = nullptr;
  uint32_t length = 0;
  uint32_t encoding = NEV_ENCODING_IDENTITY;
  bool raw = false;
  bool compress_text = false, text_as_is = false;
  switch (output_type) {
    case DRU_OUTPUT_TEXT:
      maker->DRU_write_text_output(text.get());
      compress_text = true;
      break;
    case DRU_OUTPUT_HTML:
    case DRU_OUTPUT_XHTML:
    case DRU_OUTPUT_HTML_APPLICATION:
      maker->DRU_write_html_output(text.get());
      compress_text = true;
      break;
    case DRU_OUTPUT_SVG:
      maker->DRU_write_svg_output(text.get());
      compress_text = true;
      break;
    case DRU_OUTPUT_BYTES:
      // The file maker's bytes are its own; the others write text.
      if (kind != DRU_KIND_FILE) {
        maker->DRU_write_text_output(text.get());
        compress_text = true;
      } else if (KOF_Bytes *own = maker->get_DRU_reply_bytes(); own && own->length) {
        if (own->length >= 65 && accepts_deflate) {
          deflated = ZQ_Ref<KOF_Bytes>((new KOF_Bytes)->KOF_init_with_capacity(own->length / 2 + 16));
          if (KOF_compress_bytes_to_bytes(own, deflated.get()) >= 0) {
            body = deflated->elements;
            length = deflated->length;
            encoding = NEV_ENCODING_DEFLATE;
          }
        } else {
          deflated = ZQ_Ref<KOF_Bytes>((new KOF_Bytes)->KOF_bytes_init_with_elements_count(own->elements, own->length));
          body = deflated->elements;
          length = deflated->length;
        }
      }
      break;
    case DRU_OUTPUT_PDF:
      maker->DRU_write_pdf_output(text.get());
      text_as_is = true;
      break;
    case DRU_OUTPUT_SVG_UNCOMPRESSED:
      maker->DRU_write_svg_output(text.get());
      text_as_is = true;
      break;
    case DRU_OUTPUT_DOCUMENT:
      maker->DRU_write_document_output(text.get());
      text_as_is = true;
      break;
    case DRU_OUTPUT_DEFINITION:
      maker->DRU_write_definition_output(text.get());
      text_as_is = true;
      break;
    case DRU_OUTPUT_BUILDER_EXPORT:
      maker->DRU_export_to_builder();
      break;
    case DRU_OUTPUT_RAW:
      maker->DRU_write_raw_output(text.get());
      raw = text->length > 0;
      text_as_is = true;
      break;
    default:
      if (KOF_Bytes *own = maker->DRU_encoded_image(); own && own->length) {
        body = own->elements;
        length = own->length;
      } else {
        image_renderer->DRU_render_view_of_output_type_bytes_length(view_host, output_type, &body, &length);
      }
      break;
  }
  // A client that does not take deflate gets the plain text.
  if (compress_text && !accepts_deflate) {
    compress_text = false;
    text_as_is = true;
  }
  if (compress_text && text->length) {
    deflated = ZQ_Ref<KOF_Bytes>((new KOF_Bytes)->KOF_init_with_capacity(text->length / 2 + 16));
    if (KOF_compress_string_to_bytes(text.get(), deflated.get()) >= 0) {
      body = deflated->elements;
      length = deflated->length;
      encoding = NEV_ENCODING_DEFLATE;
    }
  } else if (text_as_is && text->length) {
    body = reinterpret_cast<const uint8_t *>(KOF_view(text.get()).data());
    length = text->length;
  }
  const bool is_image = output_type >= DRU_OUTPUT_DEFAULT && output_type <= DRU_OUTPUT_TIFF;
  if (!length && !is_image) output_type = DRU_OUTPUT_DEFAULT;

  if (cancelled) {
    maker->DRU_finish_render();
    DRU_hand_over_reply_owned_client_record(nullptr, 0, client);
    maker->DRU_end_request();
    return;
  }
  KOF_Bytes *reply = nullptr;
  if (raw) {
    maker->DRU_finish_render();
    reply = (new KOF_Bytes)->KOF_bytes_init_with_elements_count(body, length);
  } else {
    KOF_String *location = response_header->get_NEV_location();
    maker->DRU_write_redirect_location(location);
    maker->DRU_finish_render();
    // A page that shows a failure (a book or page that does not exist)
    // carries the maker's failure status; the page is still the body.
    auto *failed = dynamic_cast<DRU_Image_Maker *>(maker->DRU_maker_object());
    const uint32_t failure = failed ? failed->get_DRU_failure_status() : 0;
    const uint32_t status = request->get_DRU_reply_status()  ? request->get_DRU_reply_status()
                            : failure                      ? failure
                            : location && location->length ? NEV_STATUS_SEE_OTHER
                            : length                       ? NEV_STATUS_OK
                                                           : NEV_STATUS_NO_CONTENT;
    // Any image type the renderer does not know was drawn as a PNG; a
    // maker may name the type of what it wrote (a download's).
    const uint32_t content_type = request->get_DRU_reply_content_type() ? request->get_DRU_reply_content_type()
                                  : is_image && (output_type < DRU_OUTPUT_PNG || output_type > DRU_OUTPUT_TIFF)
                                      ? NEV_CONTENT_PNG
                                      : DRU_Page_View_Request::DRU_content_type_code_for_output_type(output_type);
    // A page that reports errors (a missing book, a page it lacks) is an
    // error reply: nothing to keep, so no expiration.
    auto *drawn = dynamic_cast<DRU_Image_Maker *>(maker->DRU_maker_object());
    const bool reports_errors = drawn && drawn->get_DRU_error_page() &&
                                drawn->get_DRU_error_page()->get_DRU_report_status() >= 2;
    error_reply = reports_errors;
    // A download names the file it is saved as.
    KOF_String *attachment = response_header->get_NEV_attachment_name();
    if (attachment) attachment->KOF_copy_c_string(KOF_note(request->get_DRU_reply_attachment_name()));
    KOF_String *cookie = response_header->get_NEV_cookie();
    if (cookie) cookie->KOF_copy_c_string(KOF_note(request->get_DRU_reply_cookie()));
    reply = new_reply(status, request->get_NEV_method_code(), body, length, maker->get_DRU_reply_expiration(),
                      content_type, encoding);
    if (attachment) attachment->KOF_remove_all_elements();
    if (cookie) cookie->KOF_remove_all_elements();
    error_reply = 0;
  }
  if (entry.get()) {
    cache->DRU_fill_entry_reply_content_type(
        entry.get(), reply, DRU_Page_View_Request::DRU_content_type_code_for_output_type(output_type));
    reply->KOF_release();
  } else {
    DRU_hand_over_reply_owned_client_record(reply, 1, client);
  }
  maker->DRU_end_request();
}

void DRU_Page_View_Delegate::DRU_serve_service_request(NEV_Server_Client_Record *client) {
  DRU_Maker_Protocol *maker = request->DRU_chosen_maker();
  if (!maker) return;
  client->processing_level = page_view_level(maker->DRU_read_request());
  maker->DRU_take_client_record(client);
  maker->DRU_render();
  maker->DRU_finish_render();
  KOF_Bytes *reply = (new KOF_Bytes)->KOF_init();
  KOF_Bytes *own = maker->get_DRU_reply_bytes();
  if (own && own->length && KOF_compress_bytes_to_bytes(own, reply) < 0) reply->KOF_remove_all_elements();
  DRU_hand_over_reply_owned_client_record(reply, 1, client);
  maker->DRU_end_request();
}

void DRU_Page_View_Delegate::DRU_serve_cache_request(NEV_Server_Client_Record *client) {
  DRU_Maker_Protocol *maker = request->DRU_chosen_maker();
  if (!maker) return;
  client->processing_level = page_view_level(maker->DRU_read_request());
  DRU_Page_View_Server *owner = page_view_server();
  maker->DRU_perform_with_cache(owner ? owner->get_DRU_response_cache() : nullptr);
  auto *cache_maker = dynamic_cast<DRU_Cache_Image_Maker *>(maker->DRU_maker_object());
  KOF_Bytes *stored = cache_maker ? cache_maker->get_DRU_stored_reply() : nullptr;
  if (stored && stored->length) {
    stored->KOF_retain();
    DRU_hand_over_reply_owned_client_record(stored, 1, client);
  } else {
    if (response_header->get_NEV_location()) response_header->get_NEV_location()->KOF_remove_all_elements();
    DRU_hand_over_reply_owned_client_record(
        new_reply(NEV_STATUS_OK, request->get_NEV_method_code(),
                  reinterpret_cast<const uint8_t *>(page_view_not_found_text),
                  uint32_t(std::strlen(page_view_not_found_text)), 0, NEV_CONTENT_PLAIN_TEXT, NEV_ENCODING_IDENTITY),
        1, client);
  }
  maker->DRU_end_request();
}

void DRU_Page_View_Delegate::DRU_serve_admin_request(NEV_Server_Client_Record *client) {
  DRU_Maker_Protocol *maker = request->DRU_chosen_maker();
  if (!maker) return;
  // Only a same-user Unix peer may give admin instructions, whatever the
  // form: any local user can reach a loopback port.
  if (request->get_DRU_trust() < DRU_TRUST_OWNER) {
    fputs(page_view_admin_trap, stderr);
    maker->DRU_end_request();
    return;
  }
  client->processing_level = page_view_level(maker->DRU_read_request());
  DRU_Page_View_Server *owner = page_view_server();
  maker->DRU_perform_with_cache(owner ? owner->get_DRU_response_cache() : nullptr);
  if (response_header->get_NEV_location()) response_header->get_NEV_location()->KOF_remove_all_elements();
  static const char answer[] = "ADMIN: OK";
  DRU_hand_over_reply_owned_client_record(new_reply(NEV_STATUS_OK, 0, reinterpret_cast<const uint8_t *>(answer),
                                                    sizeof answer - 1, 0, NEV_CONTENT_PLAIN_TEXT,
                                                    NEV_ENCODING_IDENTITY),
                                          1, client);
  maker->DRU_end_request();
}

void DRU_Page_View_Delegate::DRU_hand_over_reply_owned_client_record(KOF_Bytes *reply, uint8_t owned,
                                                                     NEV_Server_Client_Record *client) {
  if (cancelled) {
    fputs("Oops!: delegate became defunct while making serialization.\n", stdout);
    if (reply && owned) reply->KOF_release();
    if (response_header) response_header->set_NEV_output(nullptr);
    return;
  }
  if (client->output_bytes) {
    fputs("MIS-DESIGN: output_bytes not nil, will dereference correctly.\n", stderr);
    client->NEV_drop_output();
  }
  if (is_direct()) client->raw_reply = 1;
  client->owns_output = owned;
  client->output_bytes = reply;
}
