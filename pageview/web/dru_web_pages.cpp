// The browser pages of the web maker: the main page (head, browser script,
// style sheet, the window drawn by the web form writer, the trailing
// finish function), the body update, one view as SVG, the pending
// location and the print page. Every value inserted into the script is a
// JavaScript string literal escaped for a "script" element; titles written
// into HTML are escaped; the window's own drawing (web views included) is
// the writer's affair.
#include "pageview/web/dru_web_image_maker.h"
#include "pageview/web/dru_web_script.h"

#include "engine/documents/hk_document_window_layout.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/pagewriter/hk_web_form_representation_device.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/panels/hk_print_export_panel.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/text/kof_log_text.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_user_defaults.h"
#include "net/server/nev_http_response_header.h"
#include "net/server/nev_socket_server.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/web/dru_web_user_facility.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <cstdio>
#include <string>

// Builds the replies that DRU_Web_Image_Maker writes into a caller's string. Where a reply draws
// views, pages_writer ties a writer to that same string, so the drawing falls between the lines
// appended before and after it, and the writer's finish script is read once drawing is done. The
// session carries state from one reply to the next: the last title and poll state sent, the length
// of the last body, and waiting messages, url and export text. The main page records its title and
// poll state, and later body updates compare against them to decide what to send again. Each
// DRU_write method returns at once when output or session is null.
std::string DRU_web_script_literal(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\'': out += "\\'"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      case '<':
        // "</" would end the script element; "<!--" would open a comment.
        if (i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '!')) out += "\\x3C";
        else out += c;
        break;
      default:
        // U+2028 and U+2029 end a line in older script engines.
        if (static_cast<unsigned char>(c) == 0xE2 && i + 2 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
          out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
          i += 2;
        } else if (static_cast<unsigned char>(c) < 0x20) {
          // Eight bytes are enough: the longest result is four characters and the ending zero, as
          // in \x1F. The cast to unsigned char keeps a signed char from widening into a long hex
          // number.
          char code[8];
          std::snprintf(code, sizeof code, "\\x%02X", unsigned(static_cast<unsigned char>(c)));
          out += code;
        } else {
          // Bytes from 0x80 up also pass here unchanged, so other UTF-8 sequences stay whole.
          out += c;
        }
        break;
    }
  }
  out += '"';
  return out;
}

// Escapes both kinds of quote as well as the markup characters, so the result fits in a quoted
// attribute as well as in element text. Each input character is handled once, so an "&" brought in
// by a replacement is not escaped again: a<b becomes a&lt;b.
std::string DRU_web_html_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c; break;
    }
  }
  return out;
}

namespace {

// Reads one user default as text. The fallback is returned when there are no defaults, when the
// key has no value and when the value is empty, so a caller cannot tell an empty setting from a
// missing one.
std::string pages_setting(const char *key, const char *fallback) {
  if (KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults()) {
    ZQ_Ref<KOF_String> name(KOF_new_string(key));
    if (KOF_String *value = defaults->KOF_string_for_key(name.get()); value && value->length) return KOF_text(value);
  }
  return fallback;
}

// Takes an explicit length, so the text need not end in a zero byte and may be a view into a
// larger string.
void pages_append(KOF_String *output, std::string_view text) {
  output->KOF_append_characters_length(text.data(), uint32_t(text.size()));
}

void pages_line(KOF_String *output, std::string_view text) {
  pages_append(output, text);
  pages_append(output, "\n");
}

// Replaces the text inside the existing string object instead of putting a new one in its place,
// so whoever holds the field keeps a valid pointer. Without the reset of length the new text would
// be added to the old.
void pages_set_text(KOF_String *field, std::string_view text) {
  if (!field) return;
  field->length = 0;
  field->KOF_append_characters_length(text.data(), uint32_t(text.size()));
}

// The document's display title: its name and where it is kept.
std::string pages_display_title(ZQ_Root *document) {
  if (auto *d = dynamic_cast<KOT_Document *>(document))
    if (KOF_String *title = d->get_KOT_display_title()) return KOF_text(title);
  return "";
}

// Gives 0 for null and for an object that is not a KOT_Document. Both the writer's document_name
// and the script's dru_document_number come from here, so the form and the script name the same
// document.
uint32_t pages_document_number(ZQ_Root *document) {
  auto *d = dynamic_cast<KOT_Document *>(document);
  return d ? uint32_t(d->get_KOT_document_number()) : 0;
}

// Null for anything that is not a KOI_Window. Callers pass the result on unchecked, since
// pages_box, pages_draw_window and pages_find_page_view each cope with a missing view or window.
KOI_View *pages_content_view(ZQ_Root *window) {
  auto *w = dynamic_cast<KOI_Window *>(window);
  return w ? w->get_KOI_content_view() : nullptr;
}

// Narrows the view's bounds to the float box the writer takes. A missing view gives an empty box
// at the origin, so a page can still be written around no drawing.
KOT_Float_Box pages_box(KOI_View *view) {
  if (!view) return KOT_Float_Box{{0, 0}, {0, 0}};
  const KOT_Rectangle b = view->get_KOI_bounds();
  return KOT_Float_Box{{float(b.minimum.x), float(b.minimum.y)}, {float(b.maximum.x), float(b.maximum.y)}};
}

// A view and its subviews into the writer: graphic views draw their
// pages, the writer's XHTML views write themselves, any other view is a
// frame around its subviews.
void pages_draw_view(HK_Web_Representation_Device *writer, KOI_View *view) {
  // A hidden view is skipped with its whole subtree. The return comes before the flag below is
  // cleared, so a hidden view keeps its request to be displayed.
  if (!view || view->get_KOI_is_hidden()) return;
  // Written now: the view shows what it has (the views check asks again
  // only of views changed since).
  view->KOI_does_need_displayed = 0;
  // The order of these tests matters: each of the three special cases returns, so such a view
  // never also gets the plain frame at the end, and a graphic view's subviews are not walked here.
  if (auto *graphic_view = dynamic_cast<HK_Graphic_View *>(view)) {
    graphic_view->HK_draw_using_device(writer);
    return;
  }
  // A negative kind means the writer has no XHTML form for this class, and the view falls through
  // to the scroll view and plain frame cases.
  if (HK_Web_Representation_Device::HK_xhtml_view_kind_of_class(view->get_KOF_class()) >= 0) {
    writer->KOT_draw_native_view(view);
    return;
  }
  if (auto *scroll = dynamic_cast<KOI_Scroll_View *>(view)) {
    // A scroll view is a block that the browser scrolls: its document view
    // lies in the block's flow (the clip view between them is the block
    // itself), and the browser's scroll offsets come back as scroll events.
    ZQ_Root *background = scroll->get_KOI_does_draw_background() ? scroll->get_KOI_background_color() : nullptr;
    // The document view may be missing. The block is then opened with a zero document frame, the
    // recursive call returns at its null check, and the block is still closed.
    KOI_View *document_view = scroll->KOI_document_view();
    const KOT_Rectangle document_frame = document_view ? document_view->get_KOI_frame() : KOT_Rectangle{};
    writer->KOT_begin_overflow_block_color_frame_bounds_document_frame(view, background, view->get_KOI_frame(),
                                                                       view->get_KOI_bounds(), document_frame);
    // The walk goes straight from the scroll view to the document view, so the clip view never
    // reaches the line that clears this flag. Left set, it would make the clip view look changed
    // after its content was written.
    if (KOI_View *clip = scroll->KOI_content_view()) clip->KOI_does_need_displayed = 0;
    pages_draw_view(writer, document_view);
    writer->KOT_end_overflow_block();
    return;
  }
  // Opens a frame of kind 0 without a background color. The closing call below must name the same
  // view and kind, and the subviews are written in array order between the two, so they nest
  // inside the frame.
  writer->KOT_begin_embedded_view_kind_color_frame_bounds(view, 0, nullptr, view->get_KOI_frame(), view->get_KOI_bounds());
  if (KOF_Object_Array *subviews = view->get_KOI_subviews())
    for (uint32_t i = 0; i < subviews->length; ++i)
      pages_draw_view(writer, dynamic_cast<KOI_View *>(static_cast<ZQ_Root *>(subviews->elements[i])));
  writer->KOT_end_embedded_view_kind(view, 0);
}

// The window's page view: its first canvas view, depth first.
KOI_View *pages_find_page_view(KOI_View *view) {
  if (!view) return nullptr;
  // The view itself is tested before its subviews, so an outer match wins over one nested in it.
  // Hidden views are not passed over here; pages_draw_view then writes nothing for one.
  if (view->KOF_is_member_of_class(HKFN_NSView::KOF_class_record())) return view;
  if (KOF_Object_Array *subviews = view->get_KOI_subviews())
    for (uint32_t i = 0; i < subviews->length; ++i)
      if (KOI_View *found = pages_find_page_view(dynamic_cast<KOI_View *>(static_cast<ZQ_Root *>(subviews->elements[i]))))
        return found;
  return nullptr;
}

// Wraps the content view's drawing in a scrolling view that is opened and closed with the window
// as its key. An object that is not a window, or a window without content, writes nothing at all.
void pages_draw_window(HK_Web_Representation_Device *writer, ZQ_Root *window) {
  auto *w = dynamic_cast<KOI_Window *>(window);
  KOI_View *content = w ? w->get_KOI_content_view() : nullptr;
  if (!content) return;
  const KOT_Rectangle frame = content->get_KOI_frame();
  // The content view's frame serves as both frame and bounds.
  writer->KOT_begin_scrolling_view_color_frame_bounds(window, nullptr, frame, frame);
  pages_draw_view(writer, content);
  writer->KOT_end_scrolling_view(window);
}

// Rules that do not depend on the theme, written after the body rule for light and dark pages
// alike. The class st lets the user select text while nst forbids it, overriding what is set on
// the body element around them.
const char *const k_pages_style_tail[] = {
    ".st {-webkit-touch-callout:default; -webkit-user-select:text; -khtml-user-select:text; -moz-user-select:text; "
    "-ms-user-select:text; -o-user-select:auto; user-select:auto;}",
    ".nst {font-family:Helvetica,Arial,FreeSans,sans-serif; -webkit-touch-callout:none; -webkit-user-select:none; "
    "-khtml-user-select:none; -moz-user-select:none; -ms-user-select:none; -o-user-select:none; user-select:none; "
    "cursor:inherit;}",
    "input::-webkit-outer-spin-button, input::-webkit-inner-spin-button {-webkit-appearance:none; margin:0;}",
    "input[type='number'] {-moz-appearance:none; font-size:12px; font-family:Helvetica,Arial,FreeSans,sans-serif;}",
    "input[type='text'] {-moz-appearance:none; font-size:12px; font-family:Helvetica,Arial,FreeSans,sans-serif;}",
    ".nss {fill:none;}",
};

// The dark sheet also colors the four link states, giving rules such as a:link {color: white;},
// because browsers' default link colors are hard to read on black. The light sheet leaves links as
// the browser draws them.
void pages_style_sheet(KOF_String *output, bool dark) {
  pages_line(output, "<style>");
  const std::string rule = ".bodynormal {font-family:Helvetica, Arial, FreeSans,sans-serif; font-size:9pt; text-decoration:none; ";
  if (dark) {
    pages_line(output, rule + "color:white; background-color:black;}");
    for (const char *state : {"link", "visited", "hover", "active"})
      pages_line(output, std::string("a:") + state + " {color: white;}");
  } else {
    pages_line(output, rule + "color:black; background-color:white;}");
  }
  for (const char *line : k_pages_style_tail) pages_line(output, line);
  pages_line(output, "</style>");
}

// Leaves the head element open. The main page and the print page add their scripts and style sheet
// after it and write the closing tag themselves.
void pages_head_start(KOF_String *output, const std::string &title) {
  pages_line(output, "<!DOCTYPE html>");
  pages_line(output, "<html lang=\"en\">");
  pages_line(output, "<head>");
  pages_line(output, "<meta charset=\"utf-8\">");
  pages_line(output, "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">");
  pages_line(output, "");
  pages_line(output, "<!--");
  pages_line(output, "Served by the page-view server's web maker.");
  pages_line(output, "-->");
  pages_line(output, "");
  pages_line(output, "<title>" + DRU_web_html_escaped(title) + "</title>");
}


// ---- Endpoint, channel and writers ----


std::string pages_endpoint(const DRU_Web_Image_Maker *maker) {
  // Outside the direct form the address is a path, which the browser resolves against the host
  // that served the page. The direct form needs a full address because its port differs by
  // channel.
  if (!maker->DRU_is_direct_form()) return "/zentrac.dru";
  DRU_Page_View_Request *request = maker->get_DRU_request();
  NEV_Socket_Server *server = request ? request->get_DRU_server() : nullptr;
  const int32_t channel = maker->DRU_server_channel();
  // Each channel has its own port, counted up from the base port. With a base of 8000, channel 3
  // gives 8003, while channel 0 and the negative "no channel" value both give 8000.
  const uint32_t port =
      (server ? server->get_NEV_base_port() : DRU_WEB_DIRECT_BASE_PORT) + uint32_t(channel > 0 ? channel : 0);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%u", unsigned(port));
  return "http://" + DRU_web_direct_host(request) + ":" + digits + "/direct";
}

// In the direct form the port already tells the channel, so -1 is returned and pages_script_values
// leaves the channel parameter out of the page.
int32_t pages_channel(const DRU_Web_Image_Maker *maker) {
  return maker->DRU_is_direct_form() ? -1 : maker->DRU_server_channel();
}

// A writer on the reply, set up for a page of the session (form: the web
// form writer of served pages; else the plain writer of the print page).
HK_Web_Representation_Device *pages_writer(DRU_Web_Image_Maker *maker, KOF_String *output, KOT_Float_Box box,
                                           uint8_t form, int32_t channel) {
  DRU_Web_User_Facility *session = maker->get_DRU_session();
  ZQ_Root *current_document = maker->current_document;
  HK_Web_Representation_Device *writer =
      form ? static_cast<HK_Web_Representation_Device *>(
                 (new HK_Web_Form_Representation_Device)->HK_init_with_output_string(output))
           : (new HK_Web_Representation_Device)->HK_init_with_output_string(output);
  // Callers must be ready for null. The main and print pages then go on without a drawing, and a
  // body update stops before it writes anything.
  if (!writer) return nullptr;
  writer->bounds = box;
  writer->culling = 0;
  writer->set_KOT_representation_flag(form);
  writer->set_HK_inline_views(1);
  writer->write_namespaces = 0;
  writer->served_page = form;
  if (form && session) writer->scroll_option = session->get_DRU_scroll_mode();
  // The print page's plain writer gets no document, and the block below that fills in form action,
  // token and document number is skipped for it, so none of these reach the writer of a printed
  // page.
  writer->document = form ? current_document : nullptr;
  writer->user_facility = session;
  const std::string title = pages_display_title(current_document);
  pages_set_text(writer->title, title);
  if (form) {
    pages_set_text(writer->form_action, pages_endpoint(maker));
    KOF_String *t = maker->get_DRU_token();
    pages_set_text(writer->token, t ? KOF_view(t) : std::string_view());
    char digits[16];
    std::snprintf(digits, sizeof digits, "%u", unsigned(pages_document_number(current_document)));
    pages_set_text(writer->document_name, digits);
  }
  writer->channel = channel;
  // These three calls come last and in this order: the clip depends on the bounds set at the top,
  // and a reset of the graphics state after the clip could undo it.
  writer->HK_bind_current_context();
  writer->HK_reset_graphics_state();
  writer->HK_clip_to_bounds();
  return writer;
}

// The page's values in front of the browser script.
std::string pages_script_values(const DRU_Web_Image_Maker *maker) {
  const int32_t channel = pages_channel(maker);
  ZQ_Root *current_document = maker->current_document;
  std::string channel_number;
  // For -1 the number stays empty, and so does the parameter built from it. Channel 2 gives
  // "&dru_channel=2", ready to be added to the end of a query string.
  if (channel != -1) channel_number = std::to_string(channel);
  KOF_String *t = maker->get_DRU_token();
  std::string values;
  values += "var dru_endpoint = " + DRU_web_script_literal(pages_endpoint(maker)) + ";\n";
  values += "var dru_channel_parameter = " +
            DRU_web_script_literal(channel_number.empty() ? std::string() : "&dru_channel=" + channel_number) + ";\n";
  values += "var dru_channel_number = " + DRU_web_script_literal(channel_number) + ";\n";
  // The run of the server that served the page goes with its requests.
  values += "var dru_server_run = " + DRU_web_script_literal(DRU_web_server_run()) + ";\n";
  // The token is escaped twice for two readers: as a literal for the script parser here, and by
  // encodeURIComponent in the browser so that it can be put into a request address.
  values += "var dru_token = encodeURIComponent(" + DRU_web_script_literal(t ? KOF_view(t) : std::string_view()) + ");\n";
  values += "var dru_document_number = " + DRU_web_script_literal(std::to_string(pages_document_number(current_document))) + ";\n";
  values += "var dru_display_title = " + DRU_web_script_literal(pages_display_title(current_document)) + ";\n";
  // A page a login brought (or its session page, which a login redirects
  // to and a reload fetches again) is a page loaded anew.
  const uint32_t operation = maker->get_DRU_operation_code();
  // The value is written as a bare true or false, not as a literal in quotes, since the string
  // "false" would count as true in the script.
  values += std::string("var dru_login_form = ") +
            (operation == DRU_WEB_LOGIN || operation == DRU_WEB_SESSION ? "true" : "false") + ";\n";
  return values;
}

// The session's pending status message, once: a script line that shows it
// on the page's status line.
void pages_status_message(KOF_String *output, DRU_Web_User_Facility *session) {
  KOF_String *message = session ? session->get_KOT_status_message() : nullptr;
  if (!message || !message->length) return;
  pages_line(output, "<script>dru_show_status(" + DRU_web_script_literal(KOF_view(message)) + ");</script>");
  // Cleared once the line is in the output, so the next page or body finds no message and does not
  // show it a second time.
  session->set_KOT_status_message(nullptr);
}

// The line of a page's finish script that opens the file chooser once the
// page is drawn (once for the request's number, since a later body without
// a finish script of its own runs this one again), with the most bytes the
// session takes.
std::string pages_file_request(DRU_Web_User_Facility *session, uint32_t number) {
  // For request 7 and a limit of 5000 bytes the line reads: if (!is_starting) dru_ask_file(7,
  // 5000);
  return "if (!is_starting) dru_ask_file(" + std::to_string(number) + ", " +
         std::to_string(session->get_KOT_import_byte_limit()) + ");";
}

// The line of a page's finish script that shows a message of the session
// in the page's message line.
std::string pages_message_line(KOF_String *message) {
  return "if (!is_starting) dru_show_page_message(" + DRU_web_script_literal(KOF_view(message)) + ");";
}

}  // namespace

// Looks for the host in three places: the configured setting, then the host named in the head of
// the request being answered, then the built-in default. The setting comes first so that it can
// override what the browser asked for. A null request goes from the setting straight to the
// default.
std::string DRU_web_direct_host(const DRU_Page_View_Request *request) {
  const std::string set = pages_setting(DRU_WEB_DIRECT_HOST_KEY, "");
  if (!set.empty()) return set;
  if (request) {
    const std::string &head = request->get_DRU_request_head();
    const std::string served = NEV_head_host(head.data(), uint32_t(head.size()));
    if (!served.empty()) return served;
  }
  return DRU_WEB_DEFAULT_DIRECT_HOST;
}

// ---- Main page ----

void DRU_Web_Image_Maker::DRU_write_main_page(KOF_String *output) {
  if (!output || !session) return;
  // A page drawn anew knows of no key held down: a key-down before it
  // (whose key-up went to the page it replaced, or nowhere) is forgotten.
  session->DRU_forget_held_keys();
  KOI_View *content = pages_content_view(window);
  // Room is reserved up front to save repeated growth while the page is appended. With a last
  // reply of 50000 bytes this asks for 132768 more than the string already holds. It is an
  // estimate, not a limit.
  output->KOF_ensure_capacity(output->length + 2 * session->get_DRU_last_reply_length() + 32768);
  const std::string title = pages_display_title(current_document);
  pages_head_start(output, title);
  pages_line(output, "<script>");
  pages_append(output, pages_script_values(this));
  pages_append(output, DRU_web_browser_script());
  pages_line(output, "</script>");
  // Light is the default: a missing edit object, or a theme type other than 4, leaves it so.
  bool dark = false;
  if (auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(application_edit_object))
    dark = edit->get_KOT_interface_theme_type() == 4;
  pages_style_sheet(output, dark);
  pages_line(output, "</head>");
  pages_line(output,
             "<body style=\"margin:0; padding:0; overflow:hidden; -webkit-touch-callout:none; "
             "-webkit-text-size-adjust:none; -webkit-user-select:none;\" onresize=\"dru_resize()\" "
             "onkeydown=\"dru_ske(event)\" onkeyup=\"dru_ske(event)\" onload=\"dru_body_load(event)\" "
             "onunload=\"dru_body_unload(event)\" class=\"bodynormal\">");
  ZQ_Ref<HK_Web_Representation_Device> writer(pages_writer(this, output, pages_box(content), 1, pages_channel(this)));
  if (writer) writer->owns_document_text = 0;
  // Drawing has to come before the finish function below, because the finish script and the
  // autofocus request are read from the writer afterwards.
  if (writer) pages_draw_window(writer.get(), window);
  pages_line(output, "<script>");
  pages_line(output, "window.document.title=" + DRU_web_script_literal(title) + ";");
  // Remembered so that DRU_write_body_update sends the title again only when it differs from this
  // one.
  if (session) session->last_sent_title = title;
  // The browser script calls this function by name, and a later body may replace it. The main page
  // defines it even when the writer has no script to add, since the poll state line is always in
  // it.
  pages_line(output, "dru_finish_body = function(is_starting){");
  if (writer && writer->get_HK_finish_script() && writer->get_HK_finish_script()->length)
    pages_append(output, KOF_view(writer->get_HK_finish_script()));
  if (writer && writer->get_HK_autofocus_requested()) pages_line(output, "dru_autofocus(is_starting);");
  // Zero means no file is being asked for. The number is read and not taken here, so a later body
  // may carry the same request again, and dru_ask_file gets the number to tell a repeat from a new
  // one.
  if (const uint32_t asked = session->DRU_file_request_number()) pages_line(output, pages_file_request(session, asked));
  if (ZQ_Ref<KOF_String> told(session->DRU_take_page_message()); told.get())
    pages_line(output, pages_message_line(told.get()));
  pages_line(output, "dru_update_poll_state(1, is_starting);");
  pages_line(output, "}");
  pages_line(output, "</script>");
  // Must match the state written into the finish function above. The next body update compares
  // client_poll_state with it, and a wrong record would make that update leave out a needed change
  // or repeat one.
  session->set_DRU_last_sent_poll_state(1);
  pages_status_message(output, session);
  pages_append(output, "\n</body>\n</html>");
}

// ---- Body update ----

void DRU_Web_Image_Maker::DRU_write_body_update(KOF_String *output) {
  if (!output || !session) return;
  output->KOF_ensure_capacity(output->length + 2 * session->get_DRU_last_reply_length());
  KOI_View *content = pages_content_view(window);
  ZQ_Ref<HK_Web_Representation_Device> writer(pages_writer(this, output, pages_box(content), 1, pages_channel(this)));
  // Leaves before the page message is taken and before the title or poll state is recorded, so all
  // of them still go out with a later body.
  if (!writer) return;
  writer->owns_document_text = 0;
  pages_draw_window(writer.get(), window);
  // Read after drawing, as these values build up while the views are written.
  KOF_String *finish = writer->get_HK_finish_script();
  const bool has_finish = finish && finish->length;
  const bool autofocus = writer->get_HK_autofocus_requested();
  const uint32_t sent = session->get_DRU_last_sent_poll_state();
  const uint32_t asks_file = session->DRU_file_request_number();
  // Taking the message removes it from the session, so it has to be written in this reply. That is
  // why told is part of the condition below: a message alone is enough to bring in the script
  // block.
  ZQ_Ref<KOF_String> told(session->DRU_take_page_message());
  // A title that changed (a book saved under a new name, another book
  // shown) goes to the page with the body.
  const std::string title = pages_display_title(current_document);
  const bool retitled = title != session->last_sent_title;
  // Without any of these reasons the body goes out with no script block. With one of them, even
  // just a new title, dru_finish_body is defined anew, so the function left by an earlier body no
  // longer runs.
  if (has_finish || autofocus || asks_file || told.get() || client_poll_state != sent || retitled) {
    pages_line(output, "<script>");
    if (retitled) {
      pages_line(output, "window.document.title=" + DRU_web_script_literal(title) + ";");
      session->last_sent_title = title;
    }
    pages_line(output, "dru_finish_body = function(is_starting){");
    if (has_finish) pages_append(output, KOF_view(finish));
    if (autofocus) pages_line(output, "dru_autofocus(is_starting);");
    if (asks_file) pages_line(output, pages_file_request(session, asks_file));
    if (told.get()) pages_line(output, pages_message_line(told.get()));
    // With 1 sent last and a state of 3 now, the line calls dru_update_poll_state(3, is_starting)
    // and 3 is recorded. The next body with state 3 leaves the line out.
    if (client_poll_state != sent) {
      pages_line(output, "dru_update_poll_state(" + std::to_string(client_poll_state) + ", is_starting);");
      session->set_DRU_last_sent_poll_state(client_poll_state);
    }
    pages_line(output, "}");
    pages_line(output, "</script>");
  }
  pages_status_message(output, session);
  // Taken after the script and status lines, so it covers the whole output. The next replies use
  // it to judge how much room to reserve.
  session->last_reply_length = output->length;
}

// ---- One view as SVG ----

void DRU_Web_Image_Maker::DRU_write_view_svg(KOF_String *output) {
  if (!output || !session) return;
  KOI_View *content = pages_content_view(window);
  if (!window) return;
  // Without a name there is no view to look up. The account name is escaped for the log so that
  // odd characters in it cannot break up the log line.
  if (!view_name || !view_name->length) {
    const std::string line = "View SVG from account \"" + KOF_log_escaped(KOF_text(user_name)) +
                             "\" is not possible because the view name is empty.\n";
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
    return;
  }
  // Stays null when the window has no content view or no view has this name. Nothing is drawn then
  // and the output is left as it came.
  KOI_View *view = content ? content->KOI_view_with_registration_name(view_name) : nullptr;
  const bool animate = operation_code == DRU_WEB_ANIMATE;
  KOT_Page_Layer *page_layer = nullptr;
  bool draw = false;
  if (view) {
    if (view->KOF_is_member_of_class(HKFN_NSView::KOF_class_record())) {
      KOT_View_Master *master = static_cast<HKFN_NSView *>(view)->get_KOT_view_master();
      KOT_Animation_Layer *animation = master ? master->get_KOT_animation_layer() : nullptr;
      page_layer = master ? master->get_KOT_page_layer() : nullptr;
      if (animate) {
        if (animation && animation->get_KOT_is_animating() == 1 && animation->get_KOT_animation_timing() == 1) {
          // The step is taken before the drawing below, so the reply shows the new state of the
          // animation. When it is not running, or its timing is not 1, no step is taken and no SVG
          // is written.
          animation->KOT_perform_animation_step();
          draw = true;
        }
      } else {
        // A plain request is skipped only when a page layer exists and has no display requests
        // waiting. A view without a master or page layer has no count to go by and is drawn each
        // time.
        draw = !(page_layer && page_layer->get_KOT_display_request_count() == 0);
      }
    } else {
      // Views of other classes have no animation to step, so they answer a plain request and leave
      // an animate request empty.
      draw = !animate;
    }
  }
  if (draw) {
    output->KOF_ensure_capacity(output->length + session->get_DRU_last_reply_length() + 128);
    ZQ_Ref<HK_Web_Representation_Device> writer(pages_writer(this, output, pages_box(view), 1, DRU_server_channel()));
    if (writer) {
      writer->owns_document_text = 0;
      pages_draw_view(writer.get(), view);
    }
    // Sets the count back after the drawing, so the next plain request for this view writes
    // nothing until something asks for display again.
    if (page_layer) page_layer->KOT_clear_display_requests();
  }
  // Cleared for an animate request whether or not a step was drawn, including when the named view
  // was not found.
  if (animate) session->set_DRU_animate_flag(0);
}

// ---- Pending location ----

void DRU_Web_Image_Maker::DRU_write_pending_location(KOF_String *output) {
  if (!output || !session) return;
  KOF_String *url = session->get_DRU_pending_url();
  if (!url || !url->length) return;
  output->KOF_string_copy_from(url);
  // Emptying the session's string makes the location a one-time answer: the next call finds length
  // 0 and returns without touching the output.
  url->KOF_remove_all_elements();
}

// ---- Print page ----

void DRU_Web_Image_Maker::DRU_write_print_page(KOF_String *output) {
  if (!output || !session) return;
  // May be null. The page is then still written in full, with an empty body, and the print dialog
  // opens all the same.
  KOI_View *page_view = pages_find_page_view(pages_content_view(window));
  output->KOF_ensure_capacity(output->length + session->get_DRU_last_reply_length() + 4096);
  pages_head_start(output, pages_display_title(current_document));
  // The print call waits 1000 milliseconds after the load event, so the browser has time to lay
  // out the drawing before the dialog opens.
  for (const char *line : {"<script>", "function dru_print()", "{", "setTimeout(function(){window.print();}, 1000);", "}", "",
                           "</script>"})
    pages_line(output, line);
  // Printed pages use the light sheet whatever the interface theme is.
  pages_style_sheet(output, false);
  pages_line(output, "</head>");
  pages_line(output, "<body style=\"margin:0; padding:0; overflow:hidden;\" onload=\"dru_print()\" class=\"bodynormal\">");
  // Form 0 picks the plain writer, and channel -1 says that no channel belongs to the page.
  ZQ_Ref<HK_Web_Representation_Device> writer(pages_writer(this, output, pages_box(page_view), 0, -1));
  if (writer && page_view) {
    writer->owns_document_text = 0;
    // Printing mode is turned on and edit marks are turned off before drawing, since the writer
    // produces its output as the views are walked.
    writer->set_HK_is_printing(1);
    writer->set_HK_shows_edit_marks(0);
    pages_draw_view(writer.get(), page_view);
  }
  pages_append(output, "\n</body>\n</html>");
}

// ---- Export page ----

namespace {

// Both pointers refer to string literals, so a copy of this struct stays valid and owns nothing.
struct Export_Kind {
  const char *file_name, *title;
};

// Kind 0 and unknown kinds share the last entry. DRU_write_export_page uses the file names here
// only for kind 0, as other kinds are named after the document.
Export_Kind pages_export_kind(uint32_t kind) {
  switch (kind) {
    case 1: return {"table_data.tab", "Exported Tab Delimited Table Data"};
    case 2: return {"table_data.csv", "Exported CSV Table Data"};
    case 3: return {"table_data.txt", "Exported Robust Table Data"};
    case 4: return {"figure.svg", "Exported SVG Representation"};
    default: return {"empty.txt", "Empty Export Data"};
  }
}

// "&" first, then the angle brackets and the double quote.
std::string pages_source_escaped(std::string_view text) {
  // Works in a single pass, so the order of the cases has no effect on the result. The apostrophe
  // is left alone, which is enough for text between tags but not for an attribute in single
  // quotes.
  std::string out;
  out.reserve(text.size() + 64);
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
  return out;
}

}  // namespace

void DRU_Web_Image_Maker::DRU_write_export_page(KOF_String *output) {
  if (!output || !session) return;
  KOF_String *text = session->get_KOT_export_text();
  const uint32_t size = text ? text->length : 0;
  // An empty or missing text forces kind 0 whatever kind the session holds, so the title, the file
  // name and the message at the end of the page all agree that there is nothing to show.
  const uint32_t kind = size ? session->get_KOT_export_kind() : 0;
  const Export_Kind names = pages_export_kind(kind);
  // The file the Download link saves: named after the book, as the
  // download itself is.
  const std::string file_name = kind ? DRU_web_download_file_name(current_document, kind) : names.file_name;
  std::string document_name;
  if (auto *document = dynamic_cast<KOT_Document *>(current_document))
    if (KOF_String *name = document->get_KOTN_name()) document_name = KOF_text(name);
  const std::string display_title = pages_display_title(current_document);
  const std::string_view data = size ? KOF_view(text) : std::string_view();
  // Twice the size leaves room for characters that grow when escaped and for a figure, which
  // appears both as a preview and as source. An export of 10000 bytes reserves 24096.
  output->KOF_ensure_capacity(output->length + 2 * size + 4096);
  pages_line(output, "<!DOCTYPE html>");
  pages_line(output, "<html lang=\"en\">");
  pages_line(output, "<head>");
  pages_line(output, "<meta charset=\"utf-8\">");
  pages_line(output, "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">");
  pages_line(output, "<title>");
  // The page title uses the document's plain name, while the heading in the body uses the display
  // title. An object that is not a KOT_Document leaves both names empty.
  pages_line(output, std::string(names.title) + " From " + DRU_web_html_escaped(document_name) + "</title>");
  pages_line(output, "</head>");
  pages_line(output, "<body style=\"font-family:Helvetica, Arial, FreeSans,sans-serif; font-size:14px; text-align:left;\">");
  pages_line(output, "<p style=\"font-weight:bold; font-size:16px; text-align:center;\">");
  pages_line(output, std::string(names.title) + " From " + DRU_web_html_escaped(display_title));
  pages_append(output, "</p>");
  // The download link, the size and the preview belong to an export with content. An empty one
  // goes straight to the message for kind 0.
  if (size) {
    const int32_t channel = DRU_server_channel();
    // The link names a key of its own for this export, never the
    // session's token: an address ends up in histories, logs and Referer
    // headers, and the key fetches this export only, for a short time.
    KOF_String *t = get_DRU_token();
    const std::string key = DRU_web_export_download_key(session, current_document, t ? KOF_view(t) : std::string_view());
    std::string link = "<a href=\"/zentrac.dru?dru_version=1";
    // The parameter is left out for -1.
    if (channel != -1) link += "&dru_channel=" + std::to_string(channel);
    // The key and the file name are put inside attributes in double quotes, so both are escaped
    // for HTML. A quote in a document's name would otherwise end the download attribute early.
    link += "&image_maker=web&operation=string&" + std::string(DRU_WEB_DOWNLOAD_KEY_NAME) + "=" +
            DRU_web_html_escaped(key) + "&image_output_type=1004\" download=\"" + DRU_web_html_escaped(file_name) +
            "\">Download</a>";
    pages_line(output, "<p>");
    if (kind == 4) {
      // What the figure holds: the selection when one was made, else the
      // whole page.
      const uint32_t selected = HK_export_selection_count(current_document);
      // One selected graphic reads "(1 graphic)", three read "(3 graphics)", and a count of 0
      // means the whole page was exported.
      pages_line(output, selected ? "This export holds the selection only (" + std::to_string(selected) +
                                        (selected == 1 ? " graphic" : " graphics") +
                                        "). Deselect everything and export again for the whole page."
                                  : std::string("This export holds the whole page (nothing was selected)."));
      pages_line(output, "<p>");
    }
    pages_line(output, std::string("The exported data is shown below and can be saved to the file named \"") +
                           DRU_web_html_escaped(file_name) + "\" on your device by clicking this link: " + link +
                           ". Alternatively, you may wish to simply copy and then paste the data shown below.");
    // Counts the bytes of the stored text, before any escaping for display.
    pages_append(output, "<p>The data size is " + std::to_string(size) + " bytes.");
    if (kind == 4) {
      pages_line(output, " A preview of the data is shown here:");
      pages_line(output, "<p style=\"text-align:center;\">");
      pages_line(output, data);
      pages_append(output, "</p>");
    }
  }
  for (const char *line : {"<p><pre>", "", "", "</pre><br><hr><br>"}) pages_line(output, line);
  const char *too_big = "The string to output over a million bytes and can only be downloaded and not shown here.";
  switch (kind) {
    case 1:
    case 2:
    case 3:
      pages_line(output, "<pre>");
      // The table's text is shown as text: its cells are escaped.
      if (size > DRU_WEB_EXPORT_SHOWN_LIMIT) pages_append(output, too_big);
      else pages_append(output, pages_source_escaped(data));
      pages_append(output, "\n</pre>\n");
      break;
    case 4:
      if (size > DRU_WEB_EXPORT_SHOWN_LIMIT) {
        pages_append(output, too_big);
      } else {
        pages_line(output, "<code>");
        pages_line(output, pages_source_escaped(data));
        pages_line(output, "</code>");
      }
      break;
    // Reached whenever the export text is missing or empty, because the kind was set to 0 at the
    // top.
    case 0: pages_append(output, "The string to output is empty."); break;
    // A kind outside 0 to 4 adds no text here, though its link and size were written above.
    default: break;
  }
  for (const char *line : {"<pre>", "", "</pre>", "<br>", "<hr><br>",
                           "<span style=\"font-weight:normal; font-size:9px; text-align:center;\">"})
    pages_line(output, line);
  pages_append(output, "Exported by the page-view server's web maker.</span>");
  pages_append(output, "\n</body>\n</html>");
}
