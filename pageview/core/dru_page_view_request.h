// The page-view request: turns one request payload into a chosen maker with
// its size, expiration and output type. The request input below splits the
// payload into components and key values; this class adds the table of
// makers (by name, with their request kinds), the common keys, the keyed
// and positional forms, the size text and the reply to invalid input (the
// "error" maker). A request object owns one instance of each maker it has
// used, so a maker is never shared between threads.
#pragma once

#include "net/server/nev_request_input_string.h"
#include "platform/images/zqp_images.h"

#include <string>
#include <string_view>

class DRU_Maker_Protocol;
class DRU_Request_Key_Reader;
class KOF_Bytes;
class NEV_Socket_Server;
struct DRU_Maker_Table;

// What a request asks for; each kind has its own server permission.
// The pixels one request may ask for without the setting (4096 x 4096), and
// its user default's key.
constexpr uint64_t DRU_DEFAULT_PIXEL_BUDGET = 4096ull * 4096ull;
constexpr const char *DRU_PIXEL_BUDGET_KEY = "DRU_pixel_budget";
// The chart data one request may carry, counted in values: every number
// of the data keys ("data_values", "data_<n>" and their "y1_"/"y2_" kin),
// and each series as DRU_SERIES_VALUE_WEIGHT values more (a series is a
// curve of its own, however few its points). Its user default's key and
// the budget without it.
constexpr const char *DRU_VALUE_BUDGET_KEY = "DRU_chart_value_budget";
constexpr uint64_t DRU_DEFAULT_VALUE_BUDGET = 250000;
constexpr uint64_t DRU_SERIES_VALUE_WEIGHT = 100;

enum DRU_Request_Kind : int32_t {
  DRU_KIND_NONE = -1,
  DRU_KIND_FILE = 1,
  DRU_KIND_EXECUTE = 2,
  DRU_KIND_CACHE = 3,
  DRU_KIND_ADMIN = 4,
  DRU_KIND_IMAGE = 5,
};

// How the request was written. In the positional forms it is also the
// index of the first component after the positional fields.
enum DRU_Request_Form : int32_t {
  DRU_FORM_KEYED = 0,
  DRU_FORM_POSITIONAL_SERVICE = 3,
  DRU_FORM_POSITIONAL_SHORT = 4,
  DRU_FORM_POSITIONAL_FULL = 5,
};

// The accepted output types; any other number becomes DRU_OUTPUT_DEFAULT
// (rendered as PNG without a content type).
enum DRU_Output_Type : int32_t {
  DRU_OUTPUT_DEFAULT = 0,
#define DRU_OUTPUT_TYPE(name, number, content_type) name = number,
#include "pageview/core/dru_output_types.def"
#undef DRU_OUTPUT_TYPE
};

// How far the server trusts where a request came from: a loopback or
// same-user Unix peer may store replies in the cache; only a same-user
// Unix peer may give admin instructions. The server's delegate marks it;
// a request parsed anywhere else is untrusted.
enum DRU_Request_Trust : uint32_t {
  DRU_TRUST_NONE = 0,
  DRU_TRUST_LOCAL = 1,
  DRU_TRUST_OWNER = 2,
};

class DRU_Page_View_Request : public NEV_Request_Input_String {
  ZQ_DECLARE_CLASS(DRU_Page_View_Request)

  // The maker chosen by the last parse (one of the table's instances).
  ZQ_Root *image_maker = nullptr;
  int32_t version = 0;
  int32_t request_kind = DRU_KIND_NONE;
  int32_t image_output_type = DRU_OUTPUT_DEFAULT;
  uint32_t reply_status = 0;
  // What a maker asks of its reply's head beside its status: a content
  // type (an NEV_Content_Type code; 0 takes the output type's) and, when
  // not empty, the file name a browser saves the body as (the head's
  // "Content-Disposition: attachment" line). Both end with the request.
  uint32_t reply_content_type = 0;
  std::string reply_attachment_name;
  // The reply's "Set-Cookie" value when not empty; ends with the request.
  std::string reply_cookie;
  // The head of a request in the direct form (request line and header
  // lines, up to the blank line; "" for other forms), which a maker reads
  // its cookies from. Ends with the request.
  std::string request_head;
  std::string peer_address;
  uint8_t posted = 0;
  uint64_t pixel_budget = DRU_DEFAULT_PIXEL_BUDGET;
  uint64_t value_budget = DRU_DEFAULT_VALUE_BUDGET;
  // The size last handed to the maker.
  float image_width = 0;
  float image_height = 0;
  int32_t image_expiration = 0;
  int32_t request_form = DRU_FORM_KEYED;
  uint32_t trust = DRU_TRUST_NONE;
  // Texts of the current request (the request's own values; valid until
  // the next parse).
  KOF_String *image_contact = nullptr;
  KOF_String *cache_instruction = nullptr;
  KOF_String *session_name = nullptr;
  KOF_String *request_name = nullptr;
  DRU_Request_Key_Reader *key_reader = nullptr;  // owned
  // Through which makers show their views (set by the owner, not owned).
  ZQ_Root *view_host = nullptr;
  // The common keys (the key reader's handles).
  KOF_String *cache_instruction_key = nullptr;
  KOF_String *image_contact_key = nullptr;
  KOF_String *image_expiration_key = nullptr;
  KOF_String *image_height_key = nullptr;
  KOF_String *image_maker_key = nullptr;
  KOF_String *image_output_type_key = nullptr;
  KOF_String *image_width_key = nullptr;
  KOF_String *dru_version_key = nullptr;
  KOF_String *request_name_key = nullptr;
  KOF_String *session_name_key = nullptr;

  DRU_Page_View_Request *KOF_init() override;
  // The owning server, nil in process.
  DRU_Page_View_Request *NEV_init_with_server(ZQ_Root *server);

  // Parses and dispatches one payload; never fails outward (invalid input
  // chooses the "error" maker).
  void DRU_parse_request(KOF_Bytes *payload);
  // The maker instance of a name, made on first use; nil when neither the
  // table nor a class "<name>_Image_Maker" gives one. Request state is not
  // touched.
  ZQ_Root *DRU_maker_named(KOF_String *name);
  // Adds (or rebinds) a maker name to a class found by name, which must
  // derive from DRU_Image_Maker; the name's index in the table, or -1.
  int32_t DRU_register_maker_named_class_name(KOF_String *maker_name, KOF_String *class_name);
  // Logs the invalid input and chooses the "error" maker at size 0 by 0;
  // the reply's status is 400.
  void DRU_reply_invalid_input(KOF_Bytes *payload);
  // A size above the pixel budget, or a side above the largest a maker
  // draws (DRU_MAXIMUM_IMAGE_SIDE): the "error" maker at 0 by 0 with the
  // size's error line, status 400; nothing of the size is made.
  void DRU_reply_oversized_width_height(float width, float height);
  // A size or an output type given but not a decimal number as a whole
  // ("0x10", "1e3" and "12abc" are none; an output type must fit its
  // signed 32-bit field, so 4294967297 is none): the "error" maker at
  // 0 by 0 with "The size "<text>" cannot be read." or "The output type
  // "<text>" cannot be read." (the text as asked for, at most 40
  // characters, those outside printable ASCII as "?"), status 400.
  void DRU_reply_unreadable_size(KOF_String *text);
  void DRU_reply_unreadable_output_type(KOF_String *text);
  // The pixels one request may ask for: the user default
  // "DRU_pixel_budget" (4096 x 4096 without it).
  static uint64_t DRU_pixel_budget_setting();
  // Chart data over the value budget: the "error" maker at 0 by 0 with the
  // count's error line, status 400; no series of it is made.
  void DRU_reply_over_value_budget(uint64_t values);
  // The values the parsed request carries in its chart data keys (see
  // DRU_VALUE_BUDGET_KEY), counted on the texts as they came.
  uint64_t DRU_carried_value_count();
  // The user default "DRU_chart_value_budget" (DRU_DEFAULT_VALUE_BUDGET
  // without it).
  static uint64_t DRU_value_budget_setting();
  // "<width>,<height>", each a decimal number of at most 16 characters:
  // YES when both halves parsed; a half that parsed is stored even when
  // the other did not.
  static uint8_t DRU_parse_size_text(KOF_String *text, float *width, float *height);

  // The maker protocol of the chosen maker (nil when none).
  DRU_Maker_Protocol *DRU_chosen_maker();
  // The table: its size, and the name, class name and kind at an index.
  uint32_t DRU_maker_count();
  KOF_String *DRU_maker_name_at_index(uint32_t index);
  KOF_String *DRU_maker_class_name_at_index(uint32_t index);
  int32_t DRU_maker_kind_at_index(uint32_t index);
  // The trust of a peer the socket server noted at accept.
  static uint32_t DRU_trust_for_peer_loopback(uint32_t is_same_user_peer, uint32_t is_loopback_peer);
  // The content-type code of an output type's reply (0 for none).
  static uint32_t DRU_content_type_code_for_output_type(int32_t output_type);

  ZQ_Root *get_DRU_image_maker() const { return image_maker; }
  int32_t get_DRU_image_output_type() const { return image_output_type; }
  void set_DRU_image_output_type(int32_t type) { image_output_type = type; }
  ZQ_Root *get_DRU_view_host() const { return view_host; }
  void set_DRU_view_host(ZQ_Root *host) { view_host = host; }
  KOF_String *get_DRU_image_contact() const { return image_contact; }
  int32_t get_DRU_version() const { return version; }
  int32_t get_DRU_request_kind() const { return request_kind; }
  KOF_String *get_DRU_cache_instruction() const { return cache_instruction; }
  KOF_String *get_DRU_session_name() const { return session_name; }
  KOF_String *get_DRU_request_name() const { return request_name; }
  int32_t get_DRU_request_form() const { return request_form; }
  DRU_Request_Key_Reader *get_DRU_key_reader() const { return key_reader; }
  // 0, or the status the reply must carry (400 for invalid input and
  // sizes over the budget; a maker may set the failure of what it was asked).
  uint32_t get_DRU_reply_status() const { return reply_status; }
  void set_DRU_reply_status(uint32_t value) { reply_status = value; }
  uint32_t get_DRU_reply_content_type() const { return reply_content_type; }
  void set_DRU_reply_content_type(uint32_t value) { reply_content_type = value; }
  const char *get_DRU_reply_attachment_name() const { return reply_attachment_name.c_str(); }
  void set_DRU_reply_attachment_name(const char *text) { reply_attachment_name = text ? text : ""; }
  const char *get_DRU_reply_cookie() const { return reply_cookie.c_str(); }
  void set_DRU_reply_cookie(const char *text) { reply_cookie = text ? text : ""; }
  const std::string &get_DRU_request_head() const { return request_head; }
  void set_DRU_request_head(const char *text) { request_head = text ? text : ""; }
  uint64_t get_DRU_pixel_budget() const { return pixel_budget; }
  void set_DRU_pixel_budget(uint64_t value) { pixel_budget = value; }
  uint64_t get_DRU_value_budget() const { return value_budget; }
  void set_DRU_value_budget(uint64_t value) { value_budget = value; }
  float get_DRU_image_width() const { return image_width; }
  float get_DRU_image_height() const { return image_height; }
  int32_t get_DRU_image_expiration() const { return image_expiration; }
  // The peer's address the socket server noted (empty in process).
  const char *get_DRU_peer_address() const { return peer_address.c_str(); }
  void set_DRU_peer_address(const char *text) { peer_address = text ? text : ""; }
  // 1 when the request came by POST (direct form): none of its values was
  // in the address.
  uint8_t get_DRU_posted() const { return posted; }
  void set_DRU_posted(uint8_t value) { posted = value; }
  uint32_t get_DRU_trust() const { return trust; }
  void set_DRU_trust(uint32_t value) { trust = value; }
  // The owner as a socket server, nil in process.
  NEV_Socket_Server *get_DRU_server();

 protected:
  ~DRU_Page_View_Request() override;

 private:
  void reset_state();
  // The entry's instance, made and initialised on first use; nil when its
  // class cannot be found.
  DRU_Maker_Protocol *instance_at(uint32_t index);
  int32_t find_maker(KOF_String *name);
  // Finds the name or registers "<name>_Image_Maker"; -1 when neither works.
  int32_t find_or_register(KOF_String *name);
  void choose_maker(DRU_Maker_Protocol *maker, int32_t kind);
  void print_invalid_input(KOF_Bytes *payload);
  // The oversized reply for a size as it was written.
  void reply_oversized(double width, double height);
  // Answers the error maker's page with 400 and the message.
  void reply_bad_request(std::string_view message);

  DRU_Maker_Table *table_ = nullptr;
};

// How a reply of the output type is encoded from pixels: PNG for the
// default type and 1 (zlib level 6, rows through the "up" filter: a third of
// the time of trying every filter on a page, a few percent larger), JPEG
// at quality 0.8, GIF, TIFF. NO for the types that are not such images.
bool DRU_image_encoding_for_output_type(int32_t output_type, ZQP_Image_Format *format,
                                        ZQP_Image_Write_Options *options);
