// The page-view server: a socket server with the eight request permissions
// and the response cache; its delegate serves one request at a time on its
// own thread (parse, permission of the kind, the maker driven through its
// protocol, a complete HTTP reply); the image renderer encodes the view a
// maker shows.
#pragma once

#include "net/server/nev_client_state_delegate.h"
#include "net/server/nev_socket_server.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class DRU_Page_View_Request;
class DRU_Response_Cache;
class DRU_Server_View_Host;
class DRU_View_Host;
class KOF_Bytes;
class KOF_String;
class NEV_HTTP_Response_Header;
class NEV_Request_Input_String;

// The user default that caps the body of a direct POST request, and the cap
// without it (1 MiB).
constexpr const char *DRU_DIRECT_BODY_LIMIT_KEY = "DRU_direct_body_limit";
constexpr uint32_t DRU_DEFAULT_DIRECT_BODY_LIMIT = 1u << 20;

// The longest wait of the server's loop with nothing ready (seconds). Every
// event the loop serves wakes it at once (a client's bytes, a connection, a
// delegate's finished reply, a stop), so the wait only paces the periodic
// checks; the socket server's 10 us wait would have the loop poll without
// rest beside the delegates that render, taking a processor from them.
constexpr double DRU_SERVER_LOOP_WAIT = 0.05;

// The settings (user defaults) of the server's load limits, read when a
// server is made: the rendering workers (the processors without it), the
// requests that may wait for one (256), the seconds a connection has to
// send a whole request (10), the pixels of all renders in flight (twice
// one request's budget, "DRU_pixel_budget") and the base port (9877).
constexpr const char *DRU_RENDER_WORKERS_KEY = "DRU_render_workers";
constexpr const char *DRU_RENDER_QUEUE_KEY = "DRU_render_queue_limit";
constexpr const char *DRU_HEADER_SECONDS_KEY = "DRU_header_seconds";
constexpr const char *DRU_PIXELS_IN_FLIGHT_KEY = "DRU_pixels_in_flight";
// The bytes decoded pictures of books may keep in all (256 MiB without it).
constexpr const char *DRU_PICTURE_MEMORY_BUDGET_KEY = "DRU_picture_memory_budget";
constexpr const char *DRU_SERVER_BASE_PORT_KEY = "DRU_server_base_port";
// The places of the render queue (requests rendering or waiting) one peer
// address may hold: half of the workers and the queue together without
// the setting; a request past it gets 503 with Retry-After.
constexpr const char *DRU_RENDER_PEER_SHARE_KEY = "DRU_render_peer_share";
constexpr uint32_t DRU_DEFAULT_RENDER_QUEUE = 256;

// The allocator settings that let rendering memory go back to the system
// once the render pool is idle: one shared arena, which the pool's idle
// trim gives back whole (a thread's arena of its own keeps the free space
// at its end for the life of the process, and a thread that starts later
// may take over such an arena from one that ended), large buffers (a big
// page's pixels) from the system on their own, and a fixed trim threshold
// (the allocator's own would grow with the first large page). They hold for
// the whole process, once, and work for the arenas made after them: a
// program that serves pages applies them first thing in its main function,
// before any thread starts; making a server applies them too.
void DRU_apply_allocator_settings();

// The seconds a request may wait to begin (for a worker, then for room at
// the pixel gate) before it is answered 503 with Retry-After.
constexpr const char *DRU_RENDER_WAIT_KEY = "DRU_render_wait_seconds";
constexpr double DRU_DEFAULT_RENDER_WAIT = 5.0;
// Allocations of this size and above are mapped from the system on their
// own (and unmapped when freed) once a page-view server exists.
constexpr uint32_t DRU_RENDER_MMAP_THRESHOLD = 4u * 1024u * 1024u;

// The pixels all renders in flight may hold together: a render waits until
// its pixels fit (one alone always goes). One peer's renders hold at most
// half of the budget together (its first one always may), so one peer's
// large pages never fill the gate before another's. A small render, at
// most 1/DRU_PIXEL_GATE_SMALL_SHARE of the budget, is not held (the
// workers bound what such renders take together).
constexpr uint64_t DRU_PIXEL_GATE_SMALL_SHARE = 64;
// The longest payload read for its size as the server queues it: a longer
// one (chart data, a posted file) is no light request.
constexpr uint32_t DRU_LIGHT_REQUEST_BYTES = 16u * 1024u;

// Renders that wait go in the order they came: the first one whose
// pixels fit goes, and no later one passes it; a wait ends at its
// deadline, or when the flag it watches is set (the delegate was told to
// stop), without the pixels.
class DRU_Pixel_Gate {
 public:
  void set_budget(uint64_t pixels);
  uint64_t budget() const { return budget_; }
  // Waits until `pixels` (at most the budget) fit beside those in flight,
  // and beside the peer's own within its half (an empty peer has no share).
  // False, holding nothing, when the deadline (seconds since 1970; 0 for
  // none) passed or `stop` became non-zero first.
  bool acquire(uint64_t pixels, const std::string &peer = std::string(), double deadline = 0,
               const volatile uint32_t *stop = nullptr);
  void release(uint64_t pixels, const std::string &peer = std::string());
  // Counts pixels a render took as it went (the pictures it decoded) in
  // flight and in the peer's share, without waiting, whatever their
  // number, until they are discharged: renders after it wait for them as
  // for the pages' own.
  void charge(uint64_t pixels, const std::string &peer = std::string());
  void discharge(uint64_t pixels, const std::string &peer = std::string());
  uint64_t in_flight();
  uint64_t peak();
  // Renders waiting now.
  uint32_t waiting();

 private:
  struct Waiter {
    uint64_t pixels;
    std::string peer;
  };
  // Whether the pixels fit now (the lock held).
  bool fits(uint64_t pixels, const std::string &peer) const;
  std::mutex lock_;
  std::condition_variable freed_;
  uint64_t budget_ = 0;
  uint64_t in_flight_ = 0;
  uint64_t peak_ = 0;
  std::map<std::string, uint64_t> held_by_peer_;
  std::list<Waiter> line_;
};

class DRU_Page_View_Server : public NEV_Socket_Server {
  ZQ_DECLARE_CLASS(DRU_Page_View_Server)

  // Written by whoever applies the preferences, read by delegate threads.
  std::atomic<uint8_t> allows_file_requests{0};
  std::atomic<uint8_t> allows_file_admin_requests{0};
  std::atomic<uint8_t> allows_execute_requests{0};
  std::atomic<uint8_t> allows_cache_requests{0};
  std::atomic<uint8_t> allows_admin_requests{0};
  std::atomic<uint8_t> allows_graph_requests{0};
  std::atomic<uint8_t> allows_guest_requests{0};
  std::atomic<uint8_t> allows_mail_requests{0};
  // One request's pixel budget, and the gate of all renders in flight.
  uint64_t pixel_budget = 0;
  DRU_Pixel_Gate pixel_gate;
  // Reads queued requests for their size (the loop's thread only).
  NEV_Request_Input_String *light_scanner = nullptr;
  // The pixels of the page a queued request asks for, read as the request
  // reads its size; 0 without a size (or past DRU_LIGHT_REQUEST_BYTES).
  double request_pixels(NEV_Server_Client_Record *record);

  // No cache, every permission off; direct requests (on TCP) take bodies
  // up to the cap of the setting; the loop waits DRU_SERVER_LOOP_WAIT.
  DRU_Page_View_Server *KOF_init() override;
  static uint32_t DRU_direct_body_limit_setting();
  // The load settings above into the server (the socket server's worker
  // and queue limits, header time, budgets, port).
  void DRU_apply_load_settings();
  uint64_t get_DRU_pixel_budget() const { return pixel_budget; }
  void set_DRU_pixel_budget(uint64_t value) { pixel_budget = value; }
  DRU_Pixel_Gate *DRU_pixel_gate() { return &pixel_gate; }
  // The inherited opening, then the cache follows the cache permission:
  // made when permitted and missing, taken out (under its lock) when not.
  uint8_t NEV_open_listening_socket() override;
  // A request is light when it asks for a page no larger than a render the
  // pixel gate does not hold (1/DRU_PIXEL_GATE_SMALL_SHARE of its budget):
  // its size read as the request reads it, from a payload of at most
  // DRU_LIGHT_REQUEST_BYTES; a request without a size is not light.
  uint8_t NEV_request_is_light(NEV_Server_Client_Record *record) override;
  // A request is long when it asks for a page larger than that (read
  // alike): it never takes its peer's last free worker, so a second
  // address is served at once while one floods with large pages. A
  // request without a size is neither.
  uint8_t NEV_request_is_long(NEV_Server_Client_Record *record) override;
  // The cache in the extension slot (nil when cache requests are off).
  DRU_Response_Cache *get_DRU_response_cache();

  uint8_t get_DRU_allows_file_requests() const { return allows_file_requests.load(); }
  void set_DRU_allows_file_requests(uint8_t flag) { allows_file_requests.store(flag ? 1 : 0); }
  uint8_t get_DRU_allows_file_admin_requests() const { return allows_file_admin_requests.load(); }
  void set_DRU_allows_file_admin_requests(uint8_t flag) { allows_file_admin_requests.store(flag ? 1 : 0); }
  uint8_t get_DRU_allows_execute_requests() const { return allows_execute_requests.load(); }
  void set_DRU_allows_execute_requests(uint8_t flag) { allows_execute_requests.store(flag ? 1 : 0); }
  uint8_t get_DRU_allows_cache_requests() const { return allows_cache_requests.load(); }
  void set_DRU_allows_cache_requests(uint8_t flag) { allows_cache_requests.store(flag ? 1 : 0); }
  uint8_t get_DRU_allows_admin_requests() const { return allows_admin_requests.load(); }
  void set_DRU_allows_admin_requests(uint8_t flag) { allows_admin_requests.store(flag ? 1 : 0); }
  uint8_t get_DRU_allows_graph_requests() const { return allows_graph_requests.load(); }
  void set_DRU_allows_graph_requests(uint8_t flag) { allows_graph_requests.store(flag ? 1 : 0); }
  uint8_t get_DRU_allows_guest_requests() const { return allows_guest_requests.load(); }
  void set_DRU_allows_guest_requests(uint8_t flag) { allows_guest_requests.store(flag ? 1 : 0); }
  uint8_t get_DRU_allows_mail_requests() const { return allows_mail_requests.load(); }
  void set_DRU_allows_mail_requests(uint8_t flag) { allows_mail_requests.store(flag ? 1 : 0); }

 protected:
  ~DRU_Page_View_Server() override;
};

// Encodes the view a host shows: PNG, JPEG (type 2), GIF (3) or TIFF (4);
// the page's root layer is rendered once through its page cache.
class DRU_Image_Renderer : public ZQ_Root {
  ZQ_DECLARE_CLASS(DRU_Image_Renderer)

  // The last encoding; valid until the next render.
  std::vector<uint8_t> encoded;

  // No bytes and length 0 without a shown view or for type 1005 (PDF).
  void DRU_render_view_of_output_type_bytes_length(DRU_View_Host *host, int32_t output_type,
                                                   const uint8_t **bytes, uint32_t *length);
};

class DRU_Page_View_Delegate : public NEV_Client_State_Delegate {
  ZQ_DECLARE_CLASS(DRU_Page_View_Delegate)

  // Made on the first request, kept for the delegate's life.
  DRU_Image_Renderer *image_renderer = nullptr;
  DRU_Page_View_Request *request = nullptr;
  NEV_HTTP_Response_Header *response_header = nullptr;
  DRU_Server_View_Host *view_host = nullptr;
  KOF_String *store_instruction = nullptr;  // "store"

  DRU_Page_View_Delegate *NEV_init_with_server(NEV_Socket_Server *owner) override;
  void NEV_process_client(NEV_Server_Client_Record *client) override;

  void DRU_serve_image_request(NEV_Server_Client_Record *client);
  void DRU_serve_service_request(NEV_Server_Client_Record *client);
  void DRU_serve_cache_request(NEV_Server_Client_Record *client);
  void DRU_serve_admin_request(NEV_Server_Client_Record *client);
  void DRU_serve_refusal(NEV_Server_Client_Record *client);
  // Gives the reply to the client record (raw when the request came in the
  // direct form); a cancelled delegate drops it.
  void DRU_hand_over_reply_owned_client_record(KOF_Bytes *reply, uint8_t owned, NEV_Server_Client_Record *client);

  DRU_Server_View_Host *get_DRU_view_host() const { return view_host; }
  void set_DRU_view_host(DRU_Server_View_Host *host);
  NEV_HTTP_Response_Header *get_DRU_response_header() const { return response_header; }
  DRU_Page_View_Request *get_DRU_request() const { return request; }
  // Whether the reply being made may be deflated: a direct (HTTP) request
  // says so in its Accept-Encoding lines; the packet forms always take it.
  uint8_t get_DRU_accepts_deflate() const { return accepts_deflate; }

 protected:
  ~DRU_Page_View_Delegate() override;

 private:
  DRU_Page_View_Server *page_view_server() const;
  // A complete reply of the header's settings around the body (a new byte
  // array owned by the caller).
  KOF_Bytes *new_reply(uint32_t status, int32_t method, const uint8_t *body, uint32_t length, uint32_t expiration,
                       uint32_t content_type, uint32_t encoding);
  uint8_t is_direct() const;
  // 1 while serving a request whose connection closes after the reply.
  uint8_t closes_connection = 0;
  // 1 while building the reply of a page that reports errors.
  uint8_t error_reply = 0;
  uint8_t accepts_deflate = 1;
};
