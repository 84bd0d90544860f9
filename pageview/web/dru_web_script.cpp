// The browser script of the served pages: one fixed text kept with the
// library. The page writer inserts the page's values in front of it as
// JavaScript string literals (dru_endpoint, dru_channel_parameter,
// dru_channel_number, dru_token, dru_document_number, dru_display_title,
// dru_login_form); the script never builds requests from anything else
// the server sends, and every value it adds at run time goes through
// encodeURIComponent.
// Two guards keep the page answering: a reply that fails while it is
// applied still lets the next queued request go and the events through,
// and a LIOO reply dropped because a FIFO reply overtook it (a resize
// answered after a move sent before it) clears the page's update time,
// so the next poll brings the body the dropped reply held; so does a body
// drawn for another window size than the page's (an older reply applied
// after a resize's), once for each size.
// A body update changes only the nodes that differ from the body shown,
// so a field edit redraws the curve it changed, not the whole page.
// A scrolling block the user has scrolled keeps its offsets when a reply
// brings the same offsets the server sent last (the reply was drawn before
// the scroll reached the server): the scroll is reported again, not
// undone. A body update draws the block anew, so what the old block
// showed and was sent is kept by the block's name across it. Offsets the
// server changes (a zoom) are taken as they come.
// Of the LIOO requests that wait behind one under way only the latest
// goes, except a block's last scroll: a pointer move that follows it does
// not carry the block's offsets, so that scroll goes first and the
// server's hits use the position the page shows.
// A session's end (a logout) is told by the reply of the request that
// ended it: while an event's request is under way, a poll's reply that
// is a page without a session (the session went under it) is not shown.
// An inspector field keeps what the user typed while replies come in:
// a body drawn while the focused field holds text not yet sent, or while
// a request of its own is still queued, gets the field back as typed.
// One keyup is one request (the field's handler and the autofocus
// listener both see it), Enter and Tab send none of their own, and
// Control-Z and Control-Y in a field whose text is entered are the page's
// Undo and Redo.
// A request answered busy (503: the session's account is being changed,
// or the server's queue is full) is sent again after the Retry-After the reply names, its queue held
// meanwhile, and a notice at the top of the page says to wait until a
// reply comes; the session and what the user did are kept.
// A server that does not answer is not hammered: after a few failures in a
// row every try waits its turn, one every few seconds, and a notice at the
// top of the page says so until the server answers again. A whole page
// without a session (the login page after a logout) ends the old page's
// session: its timers and listeners stop and nothing more goes out with
// its token.
// A status message the server sends (a book saved) shows on a line of its
// own above the status bar for a few seconds; the line lies outside the
// body, so the body updates that follow leave it.
// A file the server asks for (the image tool's picture) is picked through
// one hidden file input kept outside the body, so body updates leave it;
// its bytes go as one multipart "import" request, a file over the byte
// limit the server gives is refused in the page's message line.
#include "pageview/web/dru_web_script.h"

namespace {

const char k_dru_web_browser_script[] = R"DRUJS(var dru_init_state = 0;
var dru_poll_timer;
var dru_ts_full = Date.now();
var dru_ts_inner = Date.now();
var dru_poll_state = 1;
var dru_ts_poll = Date.now();
var dru_view_name = null;
var dru_does_scroll = true;
var dru_autofocus_node = null;
var dru_active_initial_text = null;
var dru_active_selection_start = null;
var dru_active_selection_end = null;
var dru_previous_client_x = 0;
var dru_previous_client_y = 0;
var dru_does_lockout_events = 0;
var dru_stale_size = "";
var dru_finish_body = null;
var dru_view_counters = [];
var dru_view_timers = [];
var dru_fifo_queue_strings = [];
var dru_lioo_queue_strings = [];
var dru_pass_tags = ["FORM", "INPUT", "P", "A"];
var dru_boundary = "ZQI_Ud8tXFaO3m4Po";
var dru_try_limit = 5;
var dru_failures = 0;
var dru_failure_limit = 3;
var dru_wait_milliseconds = 4000;
var dru_next_try = 0;
var dru_busy = false;
var dru_field_sent = null;
var dru_field_dirty = false;
var dru_applying_fifo = false;
var dru_page_key_code = 0;
var dru_file_request_number = 0;
var dru_file_byte_limit = 0;

function dru_e(value)
{
return encodeURIComponent(String(value));
}

function dru_run_text()
{
return typeof dru_server_run == "string" ? dru_server_run : "";
}

function dru_head()
{
var run = dru_run_text();
return "dru_version=1" + dru_channel_parameter + (run != "" ? "&dru_run=" + dru_e(run) : "") + "&image_maker=web";
}

function dru_closest_parent_with_tag_name(element, tag_name)
{
var node = element ? element.parentElement : null;
var wanted = String(tag_name).toUpperCase();
while (node) {
if (String(node.tagName).toUpperCase() == wanted) return node;
node = node.parentElement;
}
return null;
}

// A notice of the page's state sits at the top of the window over the
// book's column only: the inspector beside it (its title row and pop-up
// first) stays in sight and in reach.
function dru_place_notice(notice)
{
var strip = document.getElementById("onboard_inspector_selectors");
var left = strip ? strip.getBoundingClientRect().left : 0;
var room = left > 160 ? Math.max(0, window.innerWidth - left) : 0;
notice.style.right = room + "px";
}

function dru_show_server_notice(is_shown)
{
var notice = document.getElementById("dru_server_notice");
if (!is_shown) {
if (notice && notice.parentNode) notice.parentNode.removeChild(notice);
return;
}
if (notice) dru_place_notice(notice);
if (notice || !document.body) return;
notice = document.createElement("div");
notice.id = "dru_server_notice";
notice.setAttribute("style", "position:fixed; top:0px; left:0px; right:0px; z-index:2147483647; padding:6px; " +
"text-align:center; font-family:Helvetica,Arial,FreeSans,sans-serif; font-size:13px; color:black; " +
"background-color:#ffe08a; pointer-events:none;");
notice.textContent = "The server does not answer. Trying again every few seconds\u2026";
dru_place_notice(notice);
document.body.appendChild(notice);
}

function dru_show_busy_notice(is_shown)
{
var notice = document.getElementById("dru_busy_notice");
if (!is_shown) {
if (notice && notice.parentNode) notice.parentNode.removeChild(notice);
return;
}
if (notice) dru_place_notice(notice);
if (notice || !document.body) return;
notice = document.createElement("div");
notice.id = "dru_busy_notice";
notice.setAttribute("role", "status");
notice.setAttribute("style", "position:fixed; top:0px; left:0px; right:0px; z-index:2147483647; padding:6px; " +
"text-align:center; font-family:Helvetica,Arial,FreeSans,sans-serif; font-size:13px; color:black; " +
"background-color:#ffe08a; pointer-events:none;");
notice.textContent = "The server is busy right now. Please wait: your session is kept and what you do is sent " +
"as soon as the server takes it\u2026";
dru_place_notice(notice);
document.documentElement.appendChild(notice);
}

function dru_server_busy(request, again)
{
var seconds = parseInt(request.getResponseHeader("Retry-After") || "", 10);
if (!(seconds >= 1)) seconds = 1;
if (seconds > 30) seconds = 30;
dru_busy = true;
dru_show_busy_notice(true);
setTimeout(function(){if (dru_token != "") again();}, seconds * 1000);
}

function dru_server_answered()
{
if (dru_busy) {
dru_busy = false;
dru_show_busy_notice(false);
}
if (dru_failures == 0) return;
dru_failures = 0;
dru_next_try = 0;
dru_show_server_notice(false);
}

function dru_server_failed()
{
dru_failures++;
if (dru_failures >= dru_failure_limit) dru_show_server_notice(true);
}

function dru_try(action)
{
if (dru_token == "") return;
if (dru_failures < dru_failure_limit) {
action();
return;
}
var now = Date.now();
var at = Math.max(now, dru_next_try);
dru_next_try = at + dru_wait_milliseconds;
if (at <= now) action();
else setTimeout(function(){if (dru_token != "") action();}, at - now);
}

function dru_new_request(on_load, on_failure, on_busy)
{
var request = new XMLHttpRequest();
request.onload = function() {
if (request.status == 503 && on_busy) {
dru_server_busy(request, on_busy);
return;
}
dru_server_answered();
if (on_load) on_load(request);
};
request.onerror = request.ontimeout = function() {
dru_server_failed();
dru_try(on_failure);
};
return request;
}

function dru_cancel_timers()
{
for (var i = 0; i < dru_view_timers.length; i++) {
if (dru_view_timers[i] !== undefined) clearInterval(dru_view_timers[i]);
}
dru_view_timers = [];
dru_view_counters = [];
}

function dru_start_timer(view_name, view_index, milliseconds, is_starting)
{
if (is_starting) {
if (view_index >= 0 && view_index < dru_view_timers.length) {
if (dru_view_timers[view_index] !== undefined) clearInterval(dru_view_timers[view_index]);
dru_view_timers[view_index] = undefined;
}
return;
}
dru_view_counters.push(0);
dru_view_timers.push(setInterval(function(){dru_animate_view(view_name, view_index);}, milliseconds));
}

function dru_update_poll_state(poll_state, is_starting)
{
dru_poll_state = poll_state;
}

var dru_block_offsets = {};
function dru_update_esv_offsets(svg_element, scroll_left, scroll_top, is_starting)
{
if (!svg_element || !svg_element.parentElement) return;
var div = svg_element.parentElement;
var name = svg_element.id;
if (is_starting) {
div.removeEventListener("scroll", dru_send_scroll_event);
if (name && div.dru_server_offsets) dru_block_offsets[name] = [div.dru_server_offsets, [div.scrollLeft, div.scrollTop]];
return;
}
var known = div.dru_server_offsets, shown = [div.scrollLeft, div.scrollTop];
var kept = name ? dru_block_offsets[name] : null;
if (name) delete dru_block_offsets[name];
if (!known && kept) {
known = kept[0];
shown = kept[1];
}
var user_scrolled = known && known[0] == scroll_left && known[1] == scroll_top &&
  (shown[0] != scroll_left || shown[1] != scroll_top);
div.dru_server_offsets = [scroll_left, scroll_top];
var left = user_scrolled ? shown[0] : scroll_left, top = user_scrolled ? shown[1] : scroll_top;
if (div.scrollLeft != left) div.scrollLeft = left;
if (div.scrollTop != top) div.scrollTop = top;
div.addEventListener("scroll", dru_send_scroll_event);
if (user_scrolled) dru_send_scroll_event({currentTarget: div});
}

function dru_update_dsv_offsets(svg_element, scroll_left, scroll_top, is_starting)
{
if (is_starting || !svg_element || !svg_element.parentElement) return;
var div = svg_element.parentElement;
if (div.scrollLeft != scroll_left) div.scrollLeft = scroll_left;
if (div.scrollTop != scroll_top) div.scrollTop = scroll_top;
}

function dru_update_does_scroll(does_scroll)
{
dru_does_scroll = does_scroll;
}

function dru_autofocus(is_starting)
{
if (is_starting) {
if (dru_autofocus_node) {
dru_autofocus_node.removeEventListener("blur", dru_focusout_form_event);
dru_autofocus_node.removeEventListener("keyup", dru_keyup_form_event);
dru_autofocus_node.removeEventListener("focusin", dru_focusin_form_event);
dru_autofocus_node = null;
}
return;
}
var node = document.getElementById("autofocus");
if (!node) return;
dru_autofocus_node = node;
dru_active_initial_text = node.value;
node.focus();
if (dru_active_selection_start !== null) node.setSelectionRange(dru_active_selection_start, dru_active_selection_end);
node.addEventListener("blur", dru_focusout_form_event);
node.addEventListener("keyup", dru_keyup_form_event);
node.addEventListener("focusin", dru_focusin_form_event);
}

// An outside address the session asks for (the manual, a service) opens
// in a tab of its own; the editor's page stays. Where the browser keeps
// the tab from opening, a notice offers the address as a link. Only web
// and mail addresses are opened.
function dru_open_outside(address)
{
address = String(address).trim();
if (!/^(https?:|mailto:)/i.test(address)) return;
var shown = window.open(address, "_blank");
if (shown) {
try { shown.opener = null; } catch (e) {}
return;
}
var notice = document.getElementById("dru_outside_notice");
if (!notice) {
notice = document.createElement("div");
notice.id = "dru_outside_notice";
notice.setAttribute("role", "status");
notice.style.cssText = "position:fixed; left:50%; top:8px; transform:translateX(-50%); z-index:1001; padding:4px 12px; border-radius:4px; background:#235; color:#fff; font:13px FreeSans, Helvetica, Arial, sans-serif;";
document.documentElement.appendChild(notice);
}
notice.textContent = "";
var link = document.createElement("a");
link.href = address;
link.target = "_blank";
link.rel = "noopener noreferrer";
link.style.color = "#fff";
link.textContent = address;
link.addEventListener("click", function() { notice.style.display = "none"; });
notice.appendChild(document.createTextNode("Open in a new tab: "));
notice.appendChild(link);
notice.style.display = "block";
}

function dru_is_page_without_session(response_text)
{
return response_text.startsWith("<!DOCTYPE") && response_text.indexOf("var dru_token = ") < 0;
}

// A body update changes only what differs from the body shown: the reply
// is parsed apart, and each node of the body that equals its counterpart
// stays (no parse, style or paint work for it); an element of the same name takes the new
// attributes and is compared child by child; anything else is replaced.
// Form controls that stay show the value the reply gives, as a body parsed
// anew would. dru_whole_body_swap puts the whole reply in as the body.
var dru_whole_body_swap = false;

function dru_replace_body(text)
{
var parsed = dru_whole_body_swap ? null : document.createElement("template");
if (!parsed || !parsed.content) {
document.body.innerHTML = text;
return;
}
parsed.innerHTML = text;
dru_morph_children(document.body, parsed.content);
// The focus goes as it went with a body made anew: a focused element that
// stayed is put back as a fresh copy, and the reply's own focus (its
// autofocus field, a field being typed into) is given afterwards.
var focused = document.activeElement;
if (focused && focused != document.body && document.body.contains(focused))
focused.parentNode.replaceChild(focused.cloneNode(true), focused);
var controls = document.body.querySelectorAll("input, textarea, select");
for (var i = 0; i < controls.length; i++) dru_reset_control(controls[i]);
}

function dru_reset_control(control)
{
if (control.tagName == "SELECT") {
for (var i = 0; i < control.options.length; i++) {
var option = control.options[i];
if (option.selected != option.defaultSelected) option.selected = option.defaultSelected;
}
} else if (control.type == "checkbox" || control.type == "radio") {
if (control.checked != control.defaultChecked) control.checked = control.defaultChecked;
} else if (control.type != "file" && control.value != control.defaultValue) {
control.value = control.defaultValue;
}
}

function dru_morph_attributes(shown, wanted)
{
var i, attribute;
for (i = shown.attributes.length - 1; i >= 0; i--) {
attribute = shown.attributes[i];
if (!wanted.hasAttributeNS(attribute.namespaceURI, attribute.localName))
shown.removeAttributeNS(attribute.namespaceURI, attribute.localName);
}
for (i = 0; i < wanted.attributes.length; i++) {
attribute = wanted.attributes[i];
if (shown.getAttributeNS(attribute.namespaceURI, attribute.localName) !== attribute.value)
shown.setAttributeNS(attribute.namespaceURI, attribute.name, attribute.value);
}
}

function dru_morph_children(shown_parent, wanted_parent)
{
var shown = shown_parent.firstChild, wanted = wanted_parent.firstChild;
while (wanted) {
var next_wanted = wanted.nextSibling;
if (!shown) {
shown_parent.appendChild(wanted);
} else {
var next_shown = shown.nextSibling;
if (!shown.isEqualNode(wanted)) {
if (shown.nodeType == 1 && wanted.nodeType == 1 && shown.namespaceURI == wanted.namespaceURI &&
    shown.nodeName == wanted.nodeName && shown.nodeName != "SCRIPT" && shown.nodeName != "TEMPLATE") {
dru_morph_attributes(shown, wanted);
dru_morph_children(shown, wanted);
} else if (shown.nodeType == 3 && wanted.nodeType == 3) {
shown.nodeValue = wanted.nodeValue;
} else {
shown_parent.replaceChild(wanted, shown);
}
}
shown = next_shown;
}
wanted = next_wanted;
}
while (shown) {
var after = shown.nextSibling;
shown_parent.removeChild(shown);
shown = after;
}
}

function dru_finish_html_text(response_text)
{
dru_does_lockout_events = 1;
try {
dru_cancel_timers();
if (response_text.startsWith("<div")) {
var typed = dru_typed_field_state();
if (dru_finish_body) dru_finish_body(true);
dru_replace_body(response_text);
var scripts = document.body.getElementsByTagName("script");
for (var i = 0; i < scripts.length; i++) eval(scripts[i].text);
if (dru_finish_body) dru_finish_body(false);
dru_keep_typed_field(typed);
dru_ts_inner = Date.now();
var outer = document.body.firstElementChild;
var size = document.documentElement.clientWidth + "x" + document.documentElement.clientHeight;
if (outer && outer.style && outer.style.width && parseInt(outer.style.width) + "x" + parseInt(outer.style.height) != size) {
if (dru_stale_size != size) dru_ts_inner = 0;
dru_stale_size = size;
}
} else if (response_text.startsWith("<!DOCTYPE")) {
var has_session = !dru_is_page_without_session(response_text);
if (dru_poll_timer !== undefined) clearInterval(dru_poll_timer);
dru_poll_timer = undefined;
if (dru_finish_body) dru_finish_body(true);
if (!has_session) dru_end_session();
window.document.title = dru_display_title;
document.open();
document.write(response_text);
document.close();
if (!has_session) return;
if (dru_finish_body) dru_finish_body(false);
dru_ts_full = Date.now();
dru_ts_inner = Date.now();
if (dru_poll_timer === undefined) dru_poll_timer = setInterval(dru_poll, 200);
} else {
dru_open_outside(response_text);
}
} finally {
dru_does_lockout_events = 0;
}
}

function dru_field_identity(field)
{
var form = field ? field.form : null;
if (!form || !form.elements["registration_name"]) return null;
var controller = form.elements["controller_name"];
return (controller ? controller.value : "") + "\n" + form.elements["registration_name"].value;
}

function dru_field_with_identity(identity)
{
var fields = document.getElementsByName ? document.getElementsByName("text_value") : [];
for (var i = 0; i < fields.length; i++) {
if (dru_field_identity(fields[i]) == identity) return fields[i];
}
return null;
}

function dru_field_request_pending(identity)
{
if (!dru_field_sent || dru_field_sent.identity != identity) return false;
var first = dru_applying_fifo ? 1 : 0;
for (var i = first; i < dru_fifo_queue_strings.length; i++) {
if (dru_fifo_queue_strings[i] === dru_field_sent.request) return true;
}
return false;
}

function dru_typed_field_state()
{
var field = document.activeElement;
if (!field || field.tagName != "INPUT" || field.name != "text_value") return null;
var identity = dru_field_identity(field);
if (identity === null) return null;
var unsent = !dru_field_sent || dru_field_sent.identity != identity || dru_field_sent.value != field.value;
if (!unsent && !dru_field_request_pending(identity)) return null;
return {identity: identity, value: field.value, start: field.selectionStart, end: field.selectionEnd};
}

function dru_keep_typed_field(typed)
{
if (!typed) {
var shown = document.activeElement;
if (dru_field_sent && shown && shown.tagName == "INPUT" && dru_field_identity(shown) == dru_field_sent.identity)
dru_field_sent.value = shown.value;
return;
}
var field = dru_field_with_identity(typed.identity);
if (!field) return;
if (field.value != typed.value) field.value = typed.value;
if (document.activeElement != field) field.focus();
if (typed.start !== null && field.setSelectionRange) field.setSelectionRange(typed.start, typed.end);
}

function dru_end_session()
{
if (dru_poll_timer !== undefined) clearInterval(dru_poll_timer);
dru_poll_timer = undefined;
dru_cancel_timers();
document.removeEventListener("visibilitychange", dru_visibilitychange);
window.removeEventListener("orientationchange", dru_oc);
window.removeEventListener("mousemove", dru_wmme);
window.removeEventListener("mouseup", dru_wme);
dru_fifo_queue_strings = [];
dru_lioo_queue_strings = [];
dru_finish_body = null;
dru_poll_state = 0;
dru_token = "";
dru_show_server_notice(false);
dru_busy = false;
dru_show_busy_notice(false);
}

var dru_status_timer;
function dru_show_status(text)
{
var line = document.getElementById("dru_status_line");
if (!line) {
line = document.createElement("div");
line.id = "dru_status_line";
line.setAttribute("role", "status");
line.style.cssText = "position:fixed; left:50%; bottom:44px; transform:translateX(-50%); z-index:1000; padding:4px 12px; border-radius:4px; background:#235; color:#fff; font:13px FreeSans, Helvetica, Arial, sans-serif; pointer-events:none;";
document.documentElement.appendChild(line);
}
line.textContent = text;
line.style.display = "block";
if (dru_status_timer !== undefined) clearTimeout(dru_status_timer);
dru_status_timer = setTimeout(function() { line.style.display = "none"; dru_status_timer = undefined; }, 8000);
}

function dru_show_in_window(response_text, content_type)
{
var shown = window.open("", "", "");
if (!shown) {
alert("Your browser prevented a new window from opening. Using existing window instead.");
shown = window;
}
shown.document.open(content_type, "replace");
shown.document.write(response_text);
shown.document.close();
}

function dru_finish_html_print(response_text)
{
dru_show_in_window(response_text, "text/html");
}

function dru_finish_plain_text(response_text)
{
dru_show_in_window(response_text, "text/plain");
}

function dru_apply_by_content_type(request)
{
if (dru_token == "" || request.status != 200 || !request.responseText) return false;
var content_type = String(request.getResponseHeader("Content-Type") || "");
if (content_type.indexOf("text/html") == 0) {
dru_lioo_queue_strings = [];
dru_finish_html_text(request.responseText);
} else if (content_type.indexOf("text/plain") == 0) {
dru_finish_plain_text(request.responseText);
} else if (content_type.indexOf("application/html") == 0) {
dru_finish_html_print(request.responseText);
}
return true;
}

function dru_synchronize_active(does_commit)
{
var element = document.activeElement;
if (!element || element == document.body) return;
if (element.tagName == "INPUT") {
if (element.value != dru_active_initial_text) {
dru_active_selection_start = element.selectionStart;
dru_active_selection_end = element.selectionEnd;
dru_active_initial_text = element.value;
if (does_commit) dru_focusout_form(element.parentElement);
}
} else if (element.tagName == "P" && element.parentElement && element.parentElement.id) {
var svg_element = dru_closest_parent_with_tag_name(element, "svg");
if (svg_element && svg_element.id && element.innerHTML != dru_active_initial_text) {
dru_active_initial_text = element.innerHTML;
dru_text_request(svg_element.id, element.parentElement.id, element.innerHTML, 1);
}
}
}

function dru_single_request(request_url, request_string, try_count)
{
var request = dru_new_request(null, function() {
if (try_count < dru_try_limit) dru_single_request(request_url, request_string, try_count + 1);
}, function() { dru_single_request(request_url, request_string, try_count); });
request.open("POST", request_url, true);
request.send(request_string);
}

function dru_single_multipart_request(request_string, try_count)
{
var request = dru_new_request(null, function() {
if (try_count < dru_try_limit) dru_single_multipart_request(request_string, try_count + 1);
}, function() { dru_single_multipart_request(request_string, try_count); });
request.open("POST", dru_endpoint, true);
request.setRequestHeader("Content-Type", "multipart/form-data; boundary=" + dru_boundary);
request.send(request_string);
}

function dru_single_multipart_response(request_string, try_count)
{
var request = dru_new_request(dru_apply_by_content_type, function() {
if (try_count < dru_try_limit) dru_single_multipart_response(request_string, try_count + 1);
}, function() { dru_single_multipart_response(request_string, try_count); });
request.open("POST", dru_endpoint, true);
request.setRequestHeader("Content-Type", "multipart/form-data; boundary=" + dru_boundary);
request.send(request_string);
}

function dru_fifo_next()
{
dru_fifo_queue_strings.shift();
if (dru_fifo_queue_strings.length > 0) dru_fifo_new_response(dru_fifo_queue_strings[0], 0);
}

function dru_fifo_new_response(request_string, try_count)
{
var request = dru_new_request(function() {
try {
dru_applying_fifo = true;
dru_apply_by_content_type(request);
} finally {
dru_applying_fifo = false;
dru_fifo_next();
}
}, function() {
if (try_count < dru_try_limit) dru_fifo_new_response(request_string, try_count + 1);
else dru_fifo_next();
}, function() { dru_fifo_new_response(request_string, try_count); });
request.open("POST", dru_endpoint, true);
request.send(request_string);
}

function dru_fifo_response(request_string, does_commit)
{
if (dru_token == "") return;
dru_synchronize_active(does_commit);
dru_fifo_queue_strings.push(request_string);
if (dru_fifo_queue_strings.length == 1) dru_try(function(){dru_fifo_new_response(request_string, 0);});
}

function dru_lioo_send_latest()
{
var waiting = dru_lioo_queue_strings.slice(1);
var latest = waiting.pop();
var kept = [], blocks = {};
for (var i = waiting.length - 1; i >= 0; i--) {
var block = /&operation=scroll&.*?view_name=([^&]*)/.exec(waiting[i]);
if (block && !blocks[block[1]] && latest.indexOf("&operation=scroll&") < 0) {
blocks[block[1]] = true;
kept.unshift(waiting[i]);
}
}
dru_lioo_queue_strings = kept.concat([latest]);
dru_lioo_new_response(dru_lioo_queue_strings[0], 0);
}

function dru_lioo_new_response(request_string, try_count)
{
var request = dru_new_request(function() {
if (dru_lioo_queue_strings.length == 0) {
dru_ts_inner = 0;
return;
}
if (request.status == 200 && request.responseText &&
    !(dru_fifo_queue_strings.length > 0 && dru_is_page_without_session(request.responseText)))
dru_finish_html_text(request.responseText);
if (dru_lioo_queue_strings.length > 1) dru_lioo_send_latest();
else dru_lioo_queue_strings = [];
}, function() {
if (dru_lioo_queue_strings.length > 1) dru_lioo_send_latest();
else if (dru_lioo_queue_strings.length == 1 && try_count < dru_try_limit) dru_lioo_new_response(request_string, try_count + 1);
else dru_lioo_queue_strings = [];
}, function() {
if (dru_lioo_queue_strings.length > 1) dru_lioo_send_latest();
else if (dru_lioo_queue_strings.length == 1) dru_lioo_new_response(request_string, try_count);
else dru_lioo_queue_strings = [];
});
request.open("POST", dru_endpoint, true);
request.send(request_string);
}

function dru_lioo_response(request_string, does_commit)
{
if (dru_token == "") return;
dru_synchronize_active(does_commit);
dru_lioo_queue_strings.push(request_string);
if (dru_lioo_queue_strings.length == 1) dru_try(function(){dru_lioo_new_response(request_string, 0);});
}

function dru_replace_view(view_name, response_text)
{
var element = document.getElementById(view_name);
if (element) element.innerHTML = response_text;
}

function dru_update_view(view_name, try_count)
{
var request = dru_new_request(function() {
if (request.status == 200 && request.responseText) dru_replace_view(view_name, request.responseText);
}, function() {
if (try_count < dru_try_limit) dru_update_view(view_name, try_count + 1);
}, function() { dru_update_view(view_name, try_count); });
request.open("POST", dru_endpoint, true);
request.send(dru_head() + "&image_output_type=1006&token=" + dru_token + "&operation=view&view_name=" + dru_e(view_name));
}

function dru_animate_new_response(view_name, counter_index, try_count)
{
var request = dru_new_request(function() {
if (dru_view_timers.length == 0) return;
if (request.status == 200 && request.responseText) dru_replace_view(view_name, request.responseText);
if (counter_index < dru_view_counters.length) dru_view_counters[counter_index] = 0;
}, function() {
if (dru_view_timers.length == 0) return;
if (try_count < dru_try_limit) dru_animate_new_response(view_name, counter_index, try_count + 1);
else if (counter_index < dru_view_counters.length) dru_view_counters[counter_index] = 0;
});
request.open("POST", dru_endpoint, true);
request.send(dru_head() + "&image_output_type=1006&token=" + dru_token + "&operation=animate" +
"&document_name=" + dru_document_number + "&view_name=" + dru_e(view_name));
}

function dru_animate_view(view_name, counter_index)
{
if (dru_view_timers.length == 0) return;
if (counter_index < dru_view_counters.length && dru_view_counters[counter_index] == 0) {
dru_view_counters[counter_index] = 1;
dru_animate_new_response(view_name, counter_index, 0);
}
}

function dru_size_text()
{
return "&image_width=" + document.documentElement.clientWidth + "&image_height=" + document.documentElement.clientHeight;
}

function dru_sc(event_type)
{
dru_fifo_response(dru_head() + dru_size_text() + "&token=" + dru_token + "&operation=" + dru_e(event_type) +
"&document_name=" + dru_document_number + "&ts=" + Date.now(), false);
}

function dru_oc(event)
{
dru_lioo_queue_strings = [];
setTimeout(function(){dru_sc(event.type);}, 300);
}

function dru_refresh_request()
{
return dru_head() + dru_size_text() + "&token=" + dru_token + "&document_name=" + dru_document_number +
"&operation=refresh&visibility=" + dru_e(document.visibilityState) + "&ts_full=" + dru_ts_full +
"&ts_inner=" + dru_ts_inner;
}

function dru_poll()
{
if (dru_does_lockout_events != 0 || dru_poll_state == 0) return;
if (dru_poll_state != 2 && Date.now() - dru_ts_poll <= 1000) return;
if (dru_failures >= dru_failure_limit && (Date.now() < dru_next_try || dru_lioo_queue_strings.length > 0)) return;
dru_ts_poll = Date.now();
dru_lioo_response(dru_refresh_request() + "&state=" + dru_poll_state, false);
}

function dru_visibilitychange()
{
dru_lioo_response(dru_refresh_request(), false);
}

function dru_resize()
{
dru_lioo_response(dru_head() + dru_size_text() + "&token=" + dru_token + "&operation=resize" +
"&document_name=" + dru_document_number + "&ts=" + Date.now(), false);
}

function dru_event_head(operation)
{
return dru_head() + "&token=" + dru_token + "&operation=" + dru_e(operation) + "&document_name=" + dru_document_number;
}

function dru_text_part(name, value)
{
return "--" + dru_boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\nContent-Type:text/plain\r\n\r\n" +
value + "\r\n";
}

function dru_text_request(controller_name, registration_name, text_value, enter_type)
{
var values = [String(controller_name), String(registration_name), String(text_value), String(enter_type)];
for (var i = 0; i < values.length; i++) {
if (values[i].indexOf(dru_boundary) >= 0) return;
}
var body = dru_text_part("dru_version", "1");
if (dru_channel_number != "") body += dru_text_part("dru_channel", dru_channel_number);
if (dru_run_text() != "") body += dru_text_part("dru_run", dru_run_text());
body += dru_text_part("image_maker", "web") + dru_text_part("token", dru_token) + dru_text_part("operation", "committext") +
dru_text_part("controller_name", values[0]) + dru_text_part("registration_name", values[1]) +
dru_text_part("text_value", values[2]) + dru_text_part("enter_type", values[3]) +
dru_text_part("document_name", dru_document_number) + "--" + dru_boundary + "--\r\n";
dru_single_multipart_request(body, 0);
}

function dru_text_target(element)
{
if (!element || !element.parentElement || !element.parentElement.id) return null;
var svg_element = dru_closest_parent_with_tag_name(element.parentElement, "svg");
if (!svg_element || !svg_element.id) return null;
return svg_element;
}

function dru_focusout_text_event(event)
{
var element = event.target;
var svg_element = dru_text_target(element);
if (svg_element && element.innerHTML != dru_active_initial_text) {
dru_text_request(svg_element.id, element.parentElement.id, element.innerHTML, 1);
dru_active_initial_text = null;
}
}

function dru_focusin_text_event(event)
{
var element = event.target;
var svg_element = dru_text_target(element);
if (svg_element && element.innerHTML != dru_active_initial_text) {
dru_text_request(svg_element.id, element.parentElement.id, element.innerHTML, 2);
dru_active_initial_text = element.innerHTML;
}
}

function dru_serialize_form(form)
{
var parts = [];
for (var i = 0; i < form.elements.length; i++) {
var element = form.elements[i];
if (!element.name) continue;
parts.push(encodeURIComponent(element.name) + "=" + encodeURIComponent(element.value));
}
return parts.join("&").replace(/%20/g, "+");
}

function dru_set_form_value(form, name, value)
{
if (form && form.elements[name]) form.elements[name].value = value;
}

function dru_send_form(form, enter_type, key_text)
{
if (!form) return;
dru_set_form_value(form, "enter_type", enter_type);
if (key_text !== null) dru_set_form_value(form, "key", key_text);
dru_set_form_value(form, "ts", Date.now());
var request_string = dru_serialize_form(form);
if (dru_run_text() != "") request_string += "&dru_run=" + dru_e(dru_run_text());
dru_set_form_value(form, "enter_type", 0);
var field = form.elements["text_value"];
var identity = field ? dru_field_identity(field) : null;
if (identity !== null) dru_field_sent = {identity: identity, value: field.value, request: request_string};
if (enter_type != 4) dru_field_dirty = false;
dru_fifo_response(request_string, false);
}

function dru_focusout_form(form)
{
dru_send_form(form, 1, null);
}

function dru_focusin_form(form)
{
dru_send_form(form, 2, null);
}

function dru_focusout_form_event(event)
{
dru_active_initial_text = null;
dru_focusout_form(event.target.parentElement);
}

function dru_focusin_form_event(event)
{
if (dru_does_lockout_events == 1) return;
dru_active_initial_text = event.target.value;
dru_active_selection_start = null;
dru_active_selection_end = null;
dru_focusin_form(event.target.parentElement);
}

function dru_submit_form(form, enter_type, key_text)
{
dru_send_form(form, enter_type, key_text);
}

function dru_submit_form_event(event)
{
event.preventDefault();
dru_submit_form(event.target, 3, "");
return false;
}

function dru_submit_form_input(event, input_element)
{
var element = input_element || event.target;
if (element && element.form) element.form.submit();
}

function dru_key_text(event)
{
return (event.shiftKey ? "1" : "0") + (event.altKey ? "1" : "0") + (event.ctrlKey ? "1" : "0") +
(event.metaKey ? "1" : "0") + (event.repeat ? "1" : "0") + String(event.location | 0) + String(event.keyCode | 0);
}

function dru_keyup_form_event(event)
{
if (event.dru_is_sent) return;
event.dru_is_sent = true;
var code = event.keyCode | 0;
if (code == 9 || code == 13) return;
if (dru_page_key_code != 0 && code == dru_page_key_code) return;
var key_text = dru_key_text(event);
// A modifier key types nothing: its key-up goes to the window as a key
// event (the modifiers change), not as the field's text, which may be older
// than the reply of an Undo or Redo made with that modifier.
if (code == 16 || code == 17 || code == 18 || code == 91 || code == 93) {
dru_fifo_response(dru_event_head("keyup") + "&view_name=" + dru_e(null) + "&key=" + key_text + "&ts=" + Date.now(),
false);
return;
}
var field = event.target;
if (field.value != dru_active_initial_text) dru_field_dirty = true;
dru_active_initial_text = field.value;
dru_active_selection_start = field.selectionStart;
dru_active_selection_end = field.selectionEnd;
dru_submit_form(field.parentElement, 4, key_text);
}

function dru_is_pass_target(event)
{
var target = event.target;
return target && dru_pass_tags.indexOf(String(target.tagName).toUpperCase()) >= 0;
}

function dru_owner_svg(element)
{
if (!element) return null;
if (element.ownerSVGElement) return element.ownerSVGElement;
return dru_closest_parent_with_tag_name(element, "svg");
}

function dru_event_view_name(event)
{
var target = event.target;
var carrier = event.currentTarget;
var view_element = null;
if (target && target.tagName == "svg") view_element = target;
else if (target && target.tagName == "DIV") view_element = dru_owner_svg(carrier ? carrier.parentElement : null);
else view_element = dru_owner_svg(carrier);
if (view_element && view_element.id) return view_element.id;
return carrier && carrier.id ? carrier.id : null;
}

function dru_stop(event)
{
event.stopPropagation();
event.preventDefault();
}

function dru_moved_enough(x, y)
{
var dx = Math.abs(x - dru_previous_client_x);
var dy = Math.abs(y - dru_previous_client_y);
dru_previous_client_x = x;
dru_previous_client_y = y;
return dx >= 1.0 || dy >= 1.0;
}

function dru_mouse_request(event, view_name)
{
var x = event.clientX + window.scrollX;
var y = event.clientY + window.scrollY;
return dru_event_head(event.type) + "&view_name=" + dru_e(view_name) + "&x=" + x + "&y=" + y +
"&button=" + event.button + "&ts=" + Date.now();
}

function dru_sme(event)
{
if (dru_is_pass_target(event)) return;
dru_stop(event);
dru_fifo_response(dru_mouse_request(event, dru_event_view_name(event)), false);
}

function dru_smme(event)
{
if (dru_is_pass_target(event)) return;
dru_stop(event);
if (!dru_moved_enough(event.clientX + window.scrollX, event.clientY + window.scrollY)) return;
dru_lioo_response(dru_mouse_request(event, dru_event_view_name(event)), false);
}

function dru_smle(event)
{
if (event.relatedTarget !== null) return;
dru_fifo_response(dru_mouse_request(event, "document_window"), false);
}

function dru_wme(event)
{
dru_fifo_response(dru_mouse_request(event, "document_window"), false);
}

function dru_wmme(event)
{
if (!dru_moved_enough(event.clientX + window.scrollX, event.clientY + window.scrollY)) return;
dru_lioo_response(dru_mouse_request(event, "document_window"), false);
}

function dru_touch_point(event)
{
if (event.type == "touchend") {
var ended = event.changedTouches && event.changedTouches.length ? event.changedTouches[0] : null;
return ended ? [ended.clientX, ended.clientY] : [0, 0];
}
var touch = event.touches && event.touches.length ? event.touches[0] : null;
return touch ? [touch.clientX + window.scrollX, touch.clientY + window.scrollY] : [0, 0];
}

function dru_touch_request(event, view_name, point)
{
return dru_event_head(event.type) + "&view_name=" + dru_e(view_name) + "&x=" + point[0] + "&y=" + point[1] +
"&ts=" + Date.now();
}

function dru_carrier_id(event)
{
return event.currentTarget && event.currentTarget.id ? event.currentTarget.id : null;
}

function dru_ste(event, does_scroll)
{
if (dru_is_pass_target(event)) return;
var point;
if (event.type == "touchstart") {
if (!dru_does_scroll) dru_stop(event);
dru_view_name = dru_event_view_name(event);
point = dru_touch_point(event);
dru_previous_client_x = point[0];
dru_previous_client_y = point[1];
} else if (event.type == "touchend") {
if (dru_view_name === null) return;
if (!dru_does_scroll) dru_stop(event);
dru_does_scroll = true;
point = dru_touch_point(event);
} else {
if (!dru_does_scroll) dru_stop(event);
point = dru_touch_point(event);
}
var view_name = dru_view_name !== null ? dru_view_name : dru_carrier_id(event);
if (event.type == "touchend") dru_view_name = null;
dru_fifo_response(dru_touch_request(event, view_name, point), false);
}

function dru_stme(event, does_scroll)
{
if (dru_is_pass_target(event)) return;
if (dru_does_scroll) return;
dru_stop(event);
var point = dru_touch_point(event);
if (!dru_moved_enough(point[0], point[1])) return;
var view_name = dru_view_name !== null ? dru_view_name : dru_carrier_id(event);
dru_lioo_response(dru_touch_request(event, view_name, point), false);
}

function dru_wte(event, does_scroll)
{
if (dru_is_pass_target(event)) return;
if (!does_scroll) dru_stop(event);
if (event.type == "touchend") dru_does_scroll = true;
var point = dru_touch_point(event);
if (event.type == "touchstart") {
dru_previous_client_x = point[0];
dru_previous_client_y = point[1];
}
dru_fifo_response(dru_touch_request(event, dru_carrier_id(event), point), false);
}

function dru_wtme(event, does_scroll)
{
if (dru_is_pass_target(event)) return;
if (does_scroll && dru_does_scroll) return;
dru_stop(event);
var point = dru_touch_point(event);
if (!dru_moved_enough(point[0], point[1])) return;
dru_lioo_response(dru_touch_request(event, dru_carrier_id(event), point), false);
}

function dru_hte(event, does_scroll)
{
}

function dru_htme(event, does_scroll)
{
}

function dru_is_page_key_in_field(event)
{
var target = event.target;
if (!target || String(target.tagName).toUpperCase() != "INPUT" || target.name != "text_value") return false;
var code = event.keyCode | 0;
if (event.type == "keyup") return dru_page_key_code != 0 && code == dru_page_key_code;
return (event.ctrlKey || event.metaKey) && !event.altKey && (code == 90 || code == 89) && !dru_field_dirty;
}

function dru_ske(event)
{
var page_key = dru_is_page_key_in_field(event);
if (dru_is_pass_target(event) && !page_key) return;
var code = event.keyCode | 0;
if (page_key) dru_page_key_code = event.type == "keyup" ? 0 : code;
if (event.repeat && (code == 16 || code == 17 || code == 18 || code == 20 || code == 91)) return;
var view_name = page_key ? null : dru_event_view_name(event);
dru_stop(event);
dru_fifo_response(dru_event_head(event.type) + "&view_name=" + dru_e(view_name) + "&key=" + dru_key_text(event) +
"&ts=" + Date.now(), false);
}

// The window going to the back takes the keys with it: the keys held
// then come up where the page does not see them, so the server is told
// that none is held any more (a key-up without a key).
function dru_window_blur(event)
{
if (dru_init_state != 1 || dru_login_form) return;
dru_fifo_response(dru_event_head("keyup") + "&view_name=" + dru_e(null) + "&key=000000&ts=" + Date.now(), false);
}

function dru_swe(event)
{
dru_stop(event);
var view_element = dru_owner_svg(event.currentTarget);
var view_name = view_element && view_element.id ? view_element.id : dru_carrier_id(event);
dru_lioo_response(dru_event_head("wheel") + "&view_name=" + dru_e(view_name) + "&x=" + (event.clientX + window.scrollX) +
"&y=" + (event.clientY + window.scrollY) + "&delta_x=" + event.deltaX +
"&delta_y=" + event.deltaY + "&delta_z=" + event.deltaZ + "&delta_mode=" + event.deltaMode + "&ts=" + Date.now(), false);
}

function dru_send_scroll_event(event)
{
if (dru_does_lockout_events == 1) return;
var scroller = event.currentTarget || event.target;
var child = scroller ? scroller.firstElementChild : null;
var view_name = child && child.id ? child.id : null;
dru_lioo_response(dru_event_head("scroll") + "&view_name=" + dru_e(view_name) + "&scroll_left=" + scroller.scrollLeft +
"&scroll_top=" + scroller.scrollTop + "&ts=" + Date.now(), false);
}

function dru_show_page_message(text)
{
var message = document.getElementById("dru_page_message");
if (!message) {
message = document.createElement("div");
message.id = "dru_page_message";
message.setAttribute("style", "position:fixed; top:0px; left:0px; right:0px; z-index:2147483647; padding:6px; " +
"text-align:center; font-family:Helvetica,Arial,FreeSans,sans-serif; font-size:13px; color:black; " +
"background-color:#ffd0c0;");
message.addEventListener("click", function() { if (message.parentNode) message.parentNode.removeChild(message); });
document.documentElement.appendChild(message);
}
message.textContent = text;
dru_place_notice(message);
setTimeout(function() { if (message.parentNode) message.parentNode.removeChild(message); }, 10000);
}

function dru_file_input()
{
var input = document.getElementById("dru_file_input");
if (input) return input;
input = document.createElement("input");
input.type = "file";
input.id = "dru_file_input";
input.accept = "image/png,image/jpeg,image/svg+xml";
input.setAttribute("style", "position:fixed; left:-10000px; top:0px; width:1px; height:1px; opacity:0;");
input.addEventListener("change", dru_file_chosen);
document.documentElement.appendChild(input);
return input;
}

function dru_ask_file(request_number, byte_limit)
{
if (request_number == dru_file_request_number) return;
dru_file_request_number = request_number;
dru_file_byte_limit = byte_limit;
var input = dru_file_input();
input.value = "";
try { input.click(); } catch (error) {}
}

function dru_bytes_hold(bytes, text)
{
var first = text.charCodeAt(0);
for (var i = 0; i + text.length <= bytes.length; i++) {
if (bytes[i] != first) continue;
var j = 1;
while (j < text.length && bytes[i + j] == text.charCodeAt(j)) j++;
if (j == text.length) return true;
}
return false;
}

function dru_file_chosen(event)
{
var input = event.target;
var file = input.files && input.files.length ? input.files[0] : null;
if (!file) return;
if (dru_file_byte_limit > 0 && file.size > dru_file_byte_limit) {
dru_show_page_message("The file \u201c" + file.name + "\u201d has " + file.size + " bytes; at most " +
dru_file_byte_limit + " bytes are taken, so no image was placed.");
input.value = "";
return;
}
var reader = new FileReader();
reader.onload = function() {
input.value = "";
var bytes = new Uint8Array(reader.result);
if (dru_bytes_hold(bytes, dru_boundary)) {
dru_show_page_message("The file \u201c" + file.name + "\u201d can not be sent, so no image was placed.");
return;
}
dru_import_request(bytes);
};
reader.onerror = function() {
input.value = "";
dru_show_page_message("The file \u201c" + file.name + "\u201d could not be read, so no image was placed.");
};
reader.readAsArrayBuffer(file);
}

function dru_import_request(bytes)
{
var head = dru_text_part("dru_version", "1");
if (dru_channel_number != "") head += dru_text_part("dru_channel", dru_channel_number);
if (dru_run_text() != "") head += dru_text_part("dru_run", dru_run_text());
head += dru_text_part("image_maker", "web") + dru_text_part("token", dru_token) + dru_text_part("operation", "import") +
dru_text_part("document_name", dru_document_number) + "--" + dru_boundary +
"\r\nContent-Disposition: form-data; name=\"file_input\"; filename=\"image\"\r\n" +
"Content-Type: application/octet-stream\r\n\r\n";
var body = new Blob([head, bytes, "\r\n--" + dru_boundary + "--\r\n"]);
dru_try(function() {
var send = function() {
var request = dru_new_request(dru_apply_by_content_type, function() {}, send);
request.open("POST", dru_endpoint, true);
request.setRequestHeader("Content-Type", "multipart/form-data; boundary=" + dru_boundary);
request.send(body);
};
send();
});
}

function dru_body_load(event)
{
if (dru_init_state != 0) return;
document.addEventListener("visibilitychange", dru_visibilitychange);
window.addEventListener("orientationchange", dru_oc);
window.addEventListener("blur", dru_window_blur);
if (dru_login_form) {
window.addEventListener("mousemove", dru_wmme);
window.addEventListener("mouseup", dru_wme);
}
if (dru_poll_timer !== undefined) clearInterval(dru_poll_timer);
dru_poll_timer = setInterval(dru_poll, 200);
dru_init_state = 1;
if (dru_login_form) setTimeout(function(){dru_sc("logincheck");}, 300);
if (dru_finish_body) dru_finish_body(false);
}

function dru_body_unload(event)
{
if (dru_poll_timer !== undefined) clearInterval(dru_poll_timer);
dru_poll_timer = undefined;
}
)DRUJS";

}  // namespace

// The length comes from sizeof, which counts the terminating null, so one is taken off: an array
// holding "abc" has size 4 and gives a view of 3 characters. This works only while the constant is
// declared as an array; with a pointer, sizeof would give the pointer's size and cut the script
// short. The view points into static storage, so nothing is allocated or copied, the caller frees
// nothing, and the view stays valid until the program ends.
std::string_view DRU_web_browser_script() { return {k_dru_web_browser_script, sizeof k_dru_web_browser_script - 1}; }
