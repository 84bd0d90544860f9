// The login page, the redirect page and the raw channel reply of the web
// maker. Every text inserted into a page (addresses, the endpoint) is
// escaped for HTML; numbers are written as unsigned decimals.
#include "pageview/web/dru_web_image_maker.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_user_defaults.h"
#include "net/server/nev_http_response_header.h"
#include "net/server/nev_socket_server.h"
#include "pageview/core/dru_page_view_request.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_online_addresses.h"

#include <cstdio>
#include <string>

namespace {

// A setting's text, or the default ("" for none).
std::string web_page_setting(const char *key, const char *fallback) {
  if (KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults()) {
    ZQ_Ref<KOF_String> name(KOF_new_string(key));
    if (KOF_String *value = defaults->KOF_string_for_key(name.get()); value && value->length) return KOF_text(value);
  }
  return fallback;
}

// Text made safe for HTML text and for attribute values (either quote).
std::string web_page_escaped(std::string_view text) {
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

std::string web_page_decimal(uint32_t number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%u", unsigned(number));
  return digits;
}

// Lines joined by newlines; the last one has none.
struct Web_Page {
  std::string text;
  void line(const std::string &value) {
    text += value;
    text += '\n';
  }
  void last(const std::string &value) { text += value; }
};

// The support address's mail link, "" where no address is set (the
// sentence that would name it is then left out).
std::string web_page_support_link() {
  ZQ_Ref<KOF_String> support(KOT_new_set_online_address(KOT_ADDRESS_SUPPORT_MAIL));
  if (!support) return std::string();
  const std::string address = web_page_escaped(KOF_text(support.get()));
  return "<a href=\"mailto:" + address + "\">" + address + "</a>";
}

// The sentence with the support link in its place, or "" without one.
std::string web_page_support_sentence(const std::string &before, const std::string &after) {
  const std::string link = web_page_support_link();
  return link.empty() ? std::string() : " " + before + link + after;
}

void web_page_head(Web_Page &page, const char *title) {
  page.line("<!DOCTYPE html>");
  page.line("<html lang=\"en\">");
  page.line("<head>");
  page.line(std::string("<title>") + title + "</title>");
  page.line("<meta charset=\"utf-8\">");
  page.line("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">");
  page.line("");
  page.line("<script>");
  page.line("");
  // The form is sent by its submit button or Enter in a field; the window's
  // size and the browser go with it.
  page.line("function dru_login(form)");
  page.line("{");
  page.line("form.image_width.value = document.documentElement.clientWidth;");
  page.line("form.image_height.value = document.documentElement.clientHeight;");
  page.line("form.user_agent.value = navigator.userAgent;");
  page.line("return true;");
  page.line("}");
  page.line("");
  page.line("</script>");
  page.line("");
  page.line("</head>");
  page.line("");
}

void web_page_table_start(Web_Page &page) {
  page.line(
      "<table style=\"width:600px; padding:0px; border-spacing:1px; border:0px; margin-left:auto; "
      "margin-right:auto;\">");
  page.line("<tr style=\"text-align:center;\">");
  page.line("<td>");
  page.line("<p>");
}

void web_page_fixed_fields(Web_Page &page, const char *size) {
  // The contact address goes with the login only where one is set.
  if (const std::string contact = web_page_setting(DRU_WEB_CONTACT_ADDRESS_KEY, ""); !contact.empty())
    page.line("<input type=\"hidden\" name=\"image_contact\" value=\"" + web_page_escaped(contact) + "\">");
  page.line("<input type=\"hidden\" name=\"image_maker\" value=\"web\">");
  page.line("<input type=\"hidden\" name=\"string_encoding_type\" value=\"1\">");
  page.line("<input type=\"hidden\" name=\"image_output_type\" value=\"1007\">");
  page.line("<input id=\"image_width\" type=\"hidden\" name=\"image_width\" value=\"0\">");
  page.line("<input id=\"image_height\" type=\"hidden\" name=\"image_height\" value=\"0\">");
  page.line("<input id=\"user_agent\" type=\"hidden\" name=\"user_agent\" value=\"None\">");
  page.line("<input type=\"hidden\" name=\"operation\" value=\"login\">");
  // Answered with a redirect to the session page, so that a reload of it
  // fetches that page again rather than posting the password once more.
  page.line("<input type=\"hidden\" name=\"login_redirect\" value=\"1\">");
  page.line("<label for=\"username\">Username:</label>");
  page.line(std::string("<input type=\"text\" id=\"username\" name=\"username\" size=") + size +
            " autocomplete=\"username\" autocapitalize=\"none\" autocorrect=\"off\" spellcheck=\"false\">");
  page.line("<label for=\"password\">Password:</label>");
  page.line(std::string("<input type=\"password\" id=\"password\" name=\"password\" size=") + size +
            " autocomplete=\"current-password\" autocapitalize=\"none\" autocorrect=\"off\" spellcheck=\"false\">");
  page.line("<input type=\"submit\" value=\"Login\">");
  page.line("");
  page.line("</form>");
}

void web_page_page_end(Web_Page &page) {
  page.line("");
  page.line("</td>");
  page.line("</tr>");
  page.line("</table>");
  page.line("</body>");
  page.last("</html>");
}

void web_page_append(KOF_String *output, const std::string &text) {
  output->KOF_append_c_string(KOF_C_String{text.data(), uint32_t(text.size())});
}

// The page a session's request gets while its account's records are being
// changed: it says to wait and loads itself again after a moment (its own
// page's script sends the request again and keeps the session).
std::string web_page_wait(uint32_t seconds) {
  Web_Page page;
  page.line("<!DOCTYPE html>");
  page.line("<html lang=\"en\">");
  page.line("<head>");
  page.line("<title>Zentrac</title>");
  page.line("<meta charset=\"utf-8\">");
  page.line("<meta http-equiv=\"refresh\" content=\"" + web_page_decimal(seconds) + "\">");
  page.line("</head>");
  page.line("<body style=\"font-family:Helvetica, Arial, FreeSans,sans-serif; font-size:16px; text-align:center;\">");
  page.line("<p>Your account is being changed right now. Your session is kept: please wait a moment while "
            "your request is tried again.</p>");
  page.line("</body>");
  page.last("</html>");
  return page.text;
}

}  // namespace

void DRU_Web_Image_Maker::DRU_write_login_page(KOF_String *output) {
  if (!output) return;
  if (login_reason == DRU_LOGIN_REDIRECT) {
    DRU_write_redirect_page(output);
    return;
  }
  // A login the server could not take now is a busy reply: 503 with
  // Retry-After, the login page its body. A session's request that waits
  // for its account is one too, with the page that says to wait.
  if ((login_reason == DRU_LOGIN_SERVER_FULL || login_reason == DRU_LOGIN_ACCOUNT_BUSY ||
       login_reason == DRU_LOGIN_SESSION_WAIT) &&
      request)
    request->set_DRU_reply_status(NEV_STATUS_SERVICE_UNAVAILABLE);
  if (login_reason == DRU_LOGIN_SESSION_WAIT) {
    NEV_Socket_Server *server = request ? request->get_DRU_server() : nullptr;
    const uint32_t retry = server ? server->get_NEV_busy_retry_seconds() : 1;
    web_page_append(output, web_page_wait(retry ? retry : 1));
    return;
  }
  Web_Page page;
  web_page_head(page, "Zentrac Login");
  page.line("<body style=\"font-family:Helvetica, Arial, FreeSans,sans-serif; font-size:16px; text-align:left;\">");
  page.line("");
  page.line("<p style=\"font-weight:bold; text-align:center;\">");
  page.line("");
  page.line("</p>");
  page.line("");
  web_page_table_start(page);
  // Who helps with a forgotten login and where to sign up, each only where
  // its address is set.
  std::string help = "Log in with the name and password of your account.";
  help += web_page_support_sentence("If you forgot them, email ", " for help.");
  if (const std::string sign_up = web_page_setting(DRU_WEB_SIGN_UP_ADDRESS_KEY, ""); !sign_up.empty())
    help += " To sign up for an account see <a href=\"" + web_page_escaped(sign_up) + "\">" +
            web_page_escaped(web_page_setting(DRU_WEB_SIGN_UP_TEXT_KEY, DRU_WEB_DEFAULT_SIGN_UP_TEXT)) + "</a>.";
  page.line(help);
  page.line("");
  page.line("<br><br><p>");
  // The endpoint: the serving server's own direct address for a request
  // in the direct form, else the relay's path.
  const int32_t channel = DRU_server_channel();
  std::string endpoint = "/zentrac.dru";
  if (DRU_is_direct_form()) {
    NEV_Socket_Server *server = request ? request->get_DRU_server() : nullptr;
    const uint32_t port = (server ? server->get_NEV_base_port() : DRU_WEB_DIRECT_BASE_PORT) +
                          uint32_t(channel > 0 ? channel : 0);
    endpoint = "http://" + DRU_web_direct_host(request) + ":" + web_page_decimal(port) +
               "/direct";
  }
  page.line("<form action= \"" + web_page_escaped(endpoint) + "\" method=\"POST\" onsubmit=\"return dru_login(this)\">");
  page.line("");
  page.line("<input type=\"hidden\" name=\"dru_version\" value=\"1\">");
  if (!DRU_is_direct_form() && channel != -1)
    page.line("<input type=\"hidden\" name=\"dru_channel\" value=\"" + web_page_decimal(uint32_t(channel)) + "\">");
  web_page_fixed_fields(page, "20");
  // The notice of the reason.
  page.line("");
  const char *green = "<p style=\"color:green; text-align:center;\">";
  const char *red = "<p style=\"color:red; text-align:center;\">";
  const char *black = "<p style=\"color:black; text-align:center;\">";
  switch (login_reason) {
    case DRU_LOGIN_LOGGED_OUT:
      page.line(green);
      page.line("You are now logged out.");
      break;
    case DRU_LOGIN_SPURIOUS:
      page.line(red);
      page.line("A spurious request was encountered but you are now logged out.");
      break;
    case DRU_LOGIN_EXPIRED:
      page.line(red);
      page.line("Your account has expired." +
                web_page_support_sentence("Please contact ", " to update your account information."));
      break;
    case DRU_LOGIN_NO_WEB_ACCESS:
      page.line(red);
      page.line("Your account does not have web access." +
                web_page_support_sentence("Please contact ", " to update your account information."));
      break;
    case DRU_LOGIN_NO_GUESTS:
      page.line(red);
      page.line("Guest login is not permitted on this server. Please establish a cloud account to login.");
      break;
    case DRU_LOGIN_FAILED_CONTACT:
      page.line(red);
      page.line("Login Failed." + web_page_support_sentence("Please contact ", " for assistance."));
      break;
    case DRU_LOGIN_FAILED_INVALID:
      page.line(red);
      page.line("Login Failed. Please use a valid account.");
      break;
    case DRU_LOGIN_SERVER_FULL:
      page.line(red);
      page.line("The server is full: every session is in use. Please try again later.");
      break;
    case DRU_LOGIN_TAKEN_OVER:
      page.line(red);
      page.line("This session was taken over by another login to your account (in another browser or window), "
                "so you are logged out here. Log in again to take it back.");
      break;
    case DRU_LOGIN_ACCOUNT_BUSY:
      page.line(red);
      page.line("Your account is being changed right now. Please try again in a moment.");
      break;
    case DRU_LOGIN_SERVER_RESTARTED:
      page.line(red);
      page.line("The server was restarted, so your session has ended. Please log in again.");
      break;
    case DRU_LOGIN_SESSION_EXPIRED:
      page.line(red);
      page.line(
          "Your session expired probably because the server prunned inactive sessions or because the server "
          "restarted." +
          web_page_support_sentence("If you encounter this too often or in error then please report this condition to ",
                                    "."));
      break;
    default:
      page.line(black);
      page.line("Please login.");
      break;
  }
  page.line("</p>");
  page.line("");
  page.line("<p style=\"font-weight:normal; font-size:10px; text-align:center;\">");
  page.line(
      "Note: If you are using a public web browser then please clear the browser cache and make sure your login "
      "parameters have not been autofilled or saved.");
  page.line("</p>");
  web_page_page_end(page);
  web_page_append(output, page.text);
}

void DRU_Web_Image_Maker::DRU_write_redirect_page(KOF_String *output) {
  if (!output) return;
  if (!login_context) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("DRU_write_redirect_page:"), this, KOF_note("Login context is nil during redirection.\n"));
    // Nothing names the channel to redirect to: the login page instead.
    const uint32_t reason = login_reason;
    login_reason = DRU_LOGIN_PLEASE;
    DRU_write_login_page(output);
    login_reason = reason;
    return;
  }
  const int32_t channel = DRU_server_channel();
  const uint32_t stored = login_context->get_KOT_channel();
  Web_Page page;
  web_page_head(page, "Zentrac Redirect");
  page.line("<body>");
  page.line("");
  page.line("<p style=\"font-weight:bold; text-align:center;\">");
  page.line(" Redirect");
  page.line("</p>");
  page.line("");
  web_page_table_start(page);
  page.line(
      "You are presently logged in to a different server and your session is saved on that server. Please login "
      "again to redirect from server number " +
      web_page_decimal(uint32_t(channel)) + " to " + web_page_decimal(stored) +
      " to recapture your session and continue your work where you left off. In the future, this redirection may be "
      "automatic but for now it is explicit.");
  page.line("");
  page.line("<p>");
  page.line("<form action= \"/zentrac.dru\" method=\"POST\" onsubmit=\"return dru_login(this)\">");
  page.line("");
  page.line("<input type=\"hidden\" name=\"dru_version\" value=\"1\">");
  page.line("<input type=\"hidden\" name=\"dru_channel\" value=\"" + web_page_decimal(stored) + "\">");
  web_page_fixed_fields(page, "15");
  page.line("");
  page.line("<p style=\"color:green; text-align:center;\">");
  page.line("Please login again to redirect.");
  page.line("</p>");
  web_page_page_end(page);
  web_page_append(output, page.text);
}

void DRU_Web_Image_Maker::DRU_write_raw_output(KOF_String *output) {
  if (!output) return;
  if (!login_context) {
    // Without a login context there is no channel to name: nothing after
    // the report.
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("DRU_write_raw_output:"), this, KOF_note("Login context is nil during redirection.\n"));
    return;
  }
  std::string reply = "channel=" + web_page_decimal(login_context->get_KOT_channel());
  reply += '\0';
  web_page_append(output, reply);
}
