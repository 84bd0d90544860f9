// The browser pages' texts: the script literals and HTML escapes of the
// values the server inserts, and the browser script itself checked by
// node (when installed) with hostile values in front of it.
#include "pageview/web/dru_web_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

TEST(Web_Pages, ScriptLiteralsEscapeQuotesLineEndsAndScriptClosings) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", "\"\""},
      {"plain 12", "\"plain 12\""},
      {"a\"b'c\\d", "\"a\\\"b\\'c\\\\d\""},
      {"x\ny\rz", "\"x\\ny\\rz\""},
      {"</script><!--", "\"\\x3C/script>\\x3C!--\""},
      {"a\xE2\x80\xA8" "b\xE2\x80\xA9", "\"a\\u2028b\\u2029\""},
      {std::string("t\x01", 2), "\"t\\x01\""},
  };
  for (const Case &c : cases) EXPECT_EQ(DRU_web_script_literal(c.in), c.out) << c.in;
  EXPECT_EQ(DRU_web_html_escaped("<b title=\"x\">'&'</b>"), "&lt;b title=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/b&gt;");
}

TEST(Web_Pages, TheScriptParsesWithHostileInsertedValues) {
  if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node not installed: script check skipped";
  char folder[] = "/tmp/web_pages_testXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/page.js";
  const std::string hostile = "\"'\\</script>\n\xE2\x80\xA8";
  {
    std::ofstream out(path);
    out << "var dru_endpoint = " << DRU_web_script_literal("/zentrac.dru") << ";\n";
    out << "var dru_channel_parameter = " << DRU_web_script_literal("&dru_channel=2") << ";\n";
    out << "var dru_channel_number = " << DRU_web_script_literal("2") << ";\n";
    out << "var dru_token = encodeURIComponent(" << DRU_web_script_literal(hostile) << ");\n";
    out << "var dru_document_number = " << DRU_web_script_literal("1") << ";\n";
    out << "var dru_display_title = " << DRU_web_script_literal(hostile) << ";\n";
    out << "var dru_login_form = false;\n";
    out << DRU_web_browser_script();
  }
  const std::string command = "node --check '" + path + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  // The script's own text holds no closing script tag.
  EXPECT_EQ(DRU_web_browser_script().find("</script"), std::string::npos);
  std::remove(path.c_str());
  rmdir(folder);
}

// The script run by node against stand-ins for the browser's objects:
// what its key handler and its text request send.
TEST(Web_Pages, TheScriptSendsTheKeyTextAndTheMultipartTextRequest) {
  if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node not installed: script run skipped";
  char folder[] = "/tmp/web_pages_runXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/run.js";
  {
    std::ofstream out(path);
    out << "var sent = [];\n"
           "function XMLHttpRequest() { this.headers = {}; }\n"
           "XMLHttpRequest.prototype.open = function(m, u) { this.url = u; };\n"
           "XMLHttpRequest.prototype.setRequestHeader = function(k, v) { this.headers[k] = v; };\n"
           "XMLHttpRequest.prototype.send = function(b) { sent.push({url: this.url, body: b, headers: this.headers}); };\n"
           "var document = {activeElement: null, body: {}, documentElement: {clientWidth: 10, clientHeight: 20}};\n"
           "var window = {scrollX: 0, scrollY: 0};\n";
    out << "var dru_endpoint = " << DRU_web_script_literal("/zentrac.dru") << ";\n";
    out << "var dru_channel_parameter = " << DRU_web_script_literal("&dru_channel=2") << ";\n";
    out << "var dru_channel_number = " << DRU_web_script_literal("2") << ";\n";
    out << "var dru_token = encodeURIComponent(" << DRU_web_script_literal("tk") << ");\n";
    out << "var dru_document_number = " << DRU_web_script_literal("1") << ";\n";
    out << "var dru_display_title = " << DRU_web_script_literal("t") << ";\n";
    out << "var dru_login_form = false;\n";
    out << DRU_web_browser_script();
    out << "\nvar svg = {tagName: 'svg', id: 'v w'};\n"
           "dru_ske({type: 'keydown', keyCode: 65, location: 0, target: svg, currentTarget: svg,\n"
           "  stopPropagation: function(){}, preventDefault: function(){}});\n"
           "dru_text_request('c', 'r', 'a&b', 1);\n"
           "dru_text_request('c', 'r', 'x--ZQI_Ud8tXFaO3m4Po', 1);\n"
           "var key = sent[0].body, text = sent[1].body;\n"
           "var ok = sent.length == 2 &&\n"
           "  key.indexOf('dru_version=1&dru_channel=2&image_maker=web&token=tk&operation=keydown&document_name=1'\n"
           "    + '&view_name=v%20w&key=00000065&ts=') == 0 &&\n"
           "  sent[1].headers['Content-Type'] == 'multipart/form-data; boundary=ZQI_Ud8tXFaO3m4Po' &&\n"
           "  text.indexOf('--ZQI_Ud8tXFaO3m4Po\\r\\nContent-Disposition: form-data; name=\"dru_version\"\\r\\n'\n"
           "    + 'Content-Type:text/plain\\r\\n\\r\\n1\\r\\n--ZQI_Ud8tXFaO3m4Po\\r\\n') == 0 &&\n"
           "  text.indexOf('name=\"text_value\"\\r\\nContent-Type:text/plain\\r\\n\\r\\na&b\\r\\n') > 0 &&\n"
           "  text.endsWith('--ZQI_Ud8tXFaO3m4Po--\\r\\n');\n"
           "if (!ok) { console.log(JSON.stringify(sent)); process.exit(1); }\n";
  }
  const std::string command = "node '" + path + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::remove(path.c_str());
  rmdir(folder);
}

// The script run by node with a clock, timers and requests of the test's
// own: `scenario` drives it (run(ms) lets the clock go on, firing timers
// and answering requests on time); it ends with exit status 0 when it
// holds. Whether node ran it and it held.
bool script_scenario_holds(const std::string &scenario) {
  char folder[] = "/tmp/web_pages_scenarioXXXXXX";
  if (!mkdtemp(folder)) return false;
  const std::string path = std::string(folder) + "/scenario.js";
  {
    std::ofstream out(path);
    out << "var now = 1000000, timers = [], next_timer = 1, sent = [], server_up = false, answer = '';\n"
           "Date.now = function() { return now; };\n"
           "function setTimeout(f, ms) { timers.push({id: next_timer, at: now + (ms || 0), f: f}); return next_timer++; }\n"
           "function setInterval(f, ms) { var id = next_timer++;\n"
           "  var tick = function() { timers.push({id: id, at: now + ms, f: tick}); f(); };\n"
           "  timers.push({id: id, at: now + ms, f: tick}); return id; }\n"
           "function clearTimeout(id) { timers = timers.filter(function(t) { return t.id != id; }); }\n"
           "var clearInterval = clearTimeout;\n"
           "function run(ms) { var end = now + ms; for (;;) {\n"
           "  var due = null; timers.forEach(function(t) { if (t.at <= end && (!due || t.at < due.at)) due = t; });\n"
           "  if (!due) break; timers.splice(timers.indexOf(due), 1); now = Math.max(now, due.at); due.f(); }\n"
           "  now = end; }\n"
           "function XMLHttpRequest() { this.headers = {}; }\n"
           "XMLHttpRequest.prototype.open = function(m, u) { this.url = u; };\n"
           "XMLHttpRequest.prototype.setRequestHeader = function(k, v) { this.headers[k] = v; };\n"
           "XMLHttpRequest.prototype.getResponseHeader = function() { return 'text/html'; };\n"
           "XMLHttpRequest.prototype.send = function(b) { var r = this; sent.push({at: now, body: String(b)});\n"
           "  setTimeout(function() { if (server_up) { r.status = 200; r.responseText = answer; r.onload(); }\n"
           "    else { r.status = 0; r.onerror(); } }, 10); };\n"
           "var listeners = {};\n"
           "function element(tag) { return {tagName: tag, id: '', style: {}, childNodes: [], parentNode: null,\n"
           "  setAttribute: function(k, v) { this[k] = v; },\n"
           "  appendChild: function(c) { c.parentNode = this; this.childNodes.push(c); },\n"
           "  removeChild: function(c) { this.childNodes.splice(this.childNodes.indexOf(c), 1); c.parentNode = null; } }; }\n"
           "var written = '';\n"
           "var document = {activeElement: null, body: element('BODY'), visibilityState: 'visible',\n"
           "  documentElement: {clientWidth: 800, clientHeight: 600},\n"
           "  createElement: element,\n"
           "  getElementById: function(id) { return this.body.childNodes.filter(function(c) { return c.id == id; })[0] || null; },\n"
           "  addEventListener: function(k, f) { listeners[k] = f; }, removeEventListener: function(k) { delete listeners[k]; },\n"
           "  open: function() { written = ''; }, write: function(t) { written += t; }, close: function() {} };\n"
           "var window = {scrollX: 0, scrollY: 0, document: document,\n"
           "  addEventListener: function(k, f) { listeners[k] = f; }, removeEventListener: function(k) { delete listeners[k]; } };\n"
           "function check(ok, what) { if (!ok) { console.log('fails: ' + what); console.log(JSON.stringify(sent.map(function(s) {\n"
           "  return s.at; }))); process.exit(1); } }\n";
    out << "var dru_endpoint = " << DRU_web_script_literal("/zentrac.dru") << ";\n";
    out << "var dru_channel_parameter = " << DRU_web_script_literal("") << ";\n";
    out << "var dru_channel_number = " << DRU_web_script_literal("") << ";\n";
    out << "var dru_token = encodeURIComponent(" << DRU_web_script_literal("tk") << ");\n";
    out << "var dru_document_number = " << DRU_web_script_literal("1") << ";\n";
    out << "var dru_display_title = " << DRU_web_script_literal("t") << ";\n";
    out << "var dru_login_form = true;\n";
    out << DRU_web_browser_script();
    out << "\n" << scenario << "\n";
  }
  const std::string command = "node '" + path + "' 2>&1";
  const bool held = std::system(command.c_str()) == 0;
  std::remove(path.c_str());
  rmdir(folder);
  return held;
}

// The page polls a server that stops answering: after three failures in a
// row it tries once every four seconds at most and shows its notice; the
// first answer takes the notice away and the polls go on as before.
TEST(Web_Pages, TheScriptBacksOffWhileTheServerDoesNotAnswerAndSaysSo) {
  if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node not installed: script run skipped";
  EXPECT_TRUE(script_scenario_holds(
      "dru_body_load();\n"
      "run(60000);\n"
      "var down = sent.slice(), tries_after = down.slice(4);\n"
      // A poll each second would be 60 at least; each failure retried at
      // once, hundreds.
      "check(down.length >= 4 + 10 && down.length <= 4 + 16, 'a try every four seconds: ' + down.length);\n"
      "for (var i = 1; i < tries_after.length; i++)\n"
      "  check(tries_after[i].at - tries_after[i - 1].at >= 4000, 'tries spaced');\n"
      "var notice = document.getElementById('dru_server_notice');\n"
      "check(notice && /does not answer/.test(notice.textContent), 'the notice shows');\n"
      "server_up = true;\n"
      "run(6000);\n"
      "check(document.getElementById('dru_server_notice') === null, 'the notice goes with the first answer');\n"
      "var up = sent.length - down.length;\n"
      "run(10000);\n"
      "var later = sent.length - down.length - up;\n"
      "check(later >= 8 && later <= 11, 'polls each second again: ' + later);\n"));
}

// A whole page without a session (the login page a logout answers) ends
// the page's session: no poll, no event and no late reply goes on with the
// old token.
TEST(Web_Pages, TheLoginPageInPlaceOfTheMainPageEndsTheOldPagesSession) {
  if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node not installed: script run skipped";
  EXPECT_TRUE(script_scenario_holds(
      "server_up = true;\n"
      "dru_body_load();\n"
      "run(3000);\n"
      "check(sent.length >= 2, 'polls while the session lasts');\n"
      "dru_finish_html_text('<!DOCTYPE html>\\n<html><title>Zentrac Login</title><form></form></html>');\n"
      "check(/Zentrac Login/.test(written), 'the login page is written');\n"
      "check(dru_token === '' && dru_poll_timer === undefined, 'the session is over');\n"
      "check(!listeners.visibilitychange && !listeners.mousemove && !listeners.mouseup, 'no listener is left');\n"
      "var before = sent.length;\n"
      "dru_visibilitychange();\n"
      "dru_sc('resize');\n"
      "run(10000);\n"
      "check(sent.length == before, 'nothing more is sent');\n"
      // A late reply of the old session does not replace the login page.
      "answer = '<!DOCTYPE html>\\n<html><script>var dru_token = 1;</script></html>';\n"
      "dru_apply_by_content_type({status: 200, responseText: answer, getResponseHeader: function() { return 'text/html'; }});\n"
      "check(/Zentrac Login/.test(written), 'the login page stays');\n"));
}

// A logout is told by the reply of the event that logged out: a poll's
// reply that is a page without a session (the session went under it) is
// not shown while that event is under way. With no event under way, such
// a page is shown (a session that expired).
TEST(Web_Pages, ALogoutShowsItsOwnPageThoughAPollsReplyComesFirst) {
  if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node not installed: script run skipped";
  const std::string server =
      "server_up = true;\n"
      "XMLHttpRequest.prototype.send = function(b) { var r = this, body = String(b); sent.push({at: now, body: body});\n"
      "  var logout = /operation=keydown/.test(body);\n"
      "  setTimeout(function() { r.status = 200; r.responseText = logout\n"
      "    ? '<!DOCTYPE html>\\n<html><p>You are now logged out.</p></html>'\n"
      "    : '<!DOCTYPE html>\\n<html><p>A spurious request was encountered.</p></html>'; r.onload(); }, logout ? 1500 : 10); };\n"
      "dru_body_load();\n";
  EXPECT_TRUE(script_scenario_holds(server +
                                    "dru_fifo_response(dru_event_head('keydown') + '&key=l', false);\n"
                                    "run(3000);\n"
                                    "check(sent.some(function(s) { return /operation=refresh/.test(s.body); }), 'a poll went');\n"
                                    "check(/logged out/.test(written), 'the logout\\'s own page: ' + written);\n"));
  EXPECT_TRUE(script_scenario_holds(server +
                                    "run(3000);\n"
                                    "check(/spurious/.test(written), 'the poll\\'s page: ' + written);\n"));
}

// A scrolling block that the user scrolled keeps its offsets when a reply
// drawn before the scroll reached the server brings the offsets it sent
// before, and the scroll is reported again; offsets the server changes
// are taken.
TEST(Web_Pages, AScrollNotYetKnownToTheServerIsNotUndoneByAnOlderReply) {
  if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node not installed: script run skipped";
  EXPECT_TRUE(script_scenario_holds(
      "server_up = true;\n"
      "var block = element('DIV'), svg = element('svg');\n"
      "block.scrollLeft = 0; block.scrollTop = 0; block.appendChild(svg); svg.id = 'p1'; svg.parentElement = block;\n"
      "block.firstElementChild = svg;\n"
      "block.addEventListener = function() {}; block.removeEventListener = function() {};\n"
      "function reply(left, top) { dru_update_esv_offsets(svg, left, top, true); dru_update_esv_offsets(svg, left, top, false); }\n"
      "reply(0, 0);\n"
      "block.scrollTop = 140;\n"
      "var before = sent.length;\n"
      "reply(0, 0);\n"
      "check(block.scrollTop == 140, 'the user\\'s scroll stays: ' + block.scrollTop);\n"
      "run(100);\n"
      "check(sent.slice(before).some(function(s) { return /operation=scroll/.test(s.body) && /scroll_top=140/.test(s.body); }),\n"
      "      'the scroll is reported again');\n"
      "reply(0, 60);\n"
      "check(block.scrollTop == 60, 'the server\\'s new offset is taken: ' + block.scrollTop);\n"
      "reply(0, 60);\n"
      "check(block.scrollTop == 60, 'and kept');\n"));
}

// An inspector field in a mock page whose every reply rewrites the body
// with the field as the server last had it (a reply takes 70 ms; keys come
// 20 ms apart): the keys typed while replies come in stay in the field and
// all reach the server; one Enter sends one request; a key event handled
// twice sends once; Control-Z with the typed text entered goes to the
// page's Undo, with text not yet entered it stays the field's.
const char k_typing_page[] =
    "server_up = true;\n"
    "var server_value = '', field = null, form_requests = [], key_requests = [];\n"
    "function new_field(value) {\n"
    "  var elements = [];\n"
    "  function hidden(name, v) { var e = {name: name, value: v}; elements.push(e); elements[name] = e; }\n"
    "  hidden('operation', 'form'); hidden('controller_name', 'c'); hidden('registration_name', 'angle_field');\n"
    "  hidden('enter_type', '0'); hidden('key', ''); hidden('ts', '0');\n"
    "  var form = {tagName: 'FORM', elements: elements};\n"
    "  var f = {tagName: 'INPUT', name: 'text_value', value: value, form: form, parentElement: form,\n"
    "    selectionStart: value.length, selectionEnd: value.length,\n"
    "    focus: function() { document.activeElement = this; },\n"
    "    setSelectionRange: function(a, b) { this.selectionStart = a; this.selectionEnd = b; },\n"
    "    addEventListener: function() {}, removeEventListener: function() {} };\n"
    "  elements.push(f); elements['text_value'] = f; form.target = form;\n"
    "  return f;\n"
    "}\n"
    "field = new_field('');\n"
    "document.activeElement = field;\n"
    "document.getElementsByName = function(n) { return n == 'text_value' ? [field] : []; };\n"
    "document.body.getElementsByTagName = function() { return [{text: 'dru_autofocus(true); dru_autofocus(false);'}]; };\n"
    "document.getElementById = function(id) { return id == 'autofocus' ? field : null; };\n"
    "Object.defineProperty(document.body, 'innerHTML', {set: function(text) {\n"
    "  var m = /value=\"([^\"]*)\"/.exec(text); document.activeElement = document.body; field = new_field(m ? m[1] : ''); }});\n"
    "XMLHttpRequest.prototype.getResponseHeader = function() { return 'text/html'; };\n"
    "XMLHttpRequest.prototype.send = function(b) { var r = this, body = String(b); sent.push({at: now, body: body});\n"
    "  var text = /(?:^|&)text_value=([^&]*)/.exec(body);\n"
    "  if (/operation=form/.test(body)) { form_requests.push(body);\n"
    "    if (text) server_value = decodeURIComponent(text[1].replace(/\\+/g, ' ')); }\n"
    "  if (/operation=key/.test(body)) key_requests.push(body);\n"
    // The page's Undo and Redo change the field's value on the server.
    "  if (/operation=keydown/.test(body) && /key=0010\\d*90/.test(body)) server_value = '3';\n"
    "  if (/operation=keydown/.test(body) && /key=0010\\d*89/.test(body)) server_value = '4';\n"
    "  var shown = server_value;\n"
    "  setTimeout(function() { r.status = 200; r.responseText = '<div><input value=\"' + shown + '\"/></div>'; r.onload(); }, 70); };\n"
    "function key_event(type, ch, code, flags) { flags = flags || {};\n"
    "  return {type: type, target: document.activeElement, currentTarget: document.body, keyCode: code, location: 0,\n"
    "    shiftKey: false, altKey: false, ctrlKey: !!flags.ctrl, metaKey: false, repeat: false,\n"
    "    stopPropagation: function() {}, preventDefault: function() { this.prevented = true; } }; }\n"
    // A key as the browser delivers it: keydown (the page's handler, then
    // the text goes in), the keyup after a few milliseconds (the field's
    // own handler, then the page's).
    "function type_key(ch, code, flags) {\n"
    "  var down = key_event('keydown', ch, code, flags); dru_ske(down);\n"
    "  var f = document.activeElement;\n"
    "  if (!down.prevented && ch) { f.value = f.value.slice(0, f.selectionStart) + ch + f.value.slice(f.selectionEnd);\n"
    "    f.selectionStart = f.selectionEnd = f.selectionStart + 1; }\n"
    "  if (code == 13) dru_submit_form_event({target: f.form, preventDefault: function() {}});\n"
    "  run(5);\n"
    "  var up = key_event('keyup', ch, code, flags); dru_keyup_form_event(up); dru_ske(up);\n"
    "}\n";

TEST(Web_Pages, KeysTypedWhileRepliesComeInStayInTheFieldAndOneEnterIsOneRequest) {
  if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node not installed: script run skipped";
  EXPECT_TRUE(script_scenario_holds(std::string(k_typing_page) +
                                    "var text = 'HelloWorld';\n"
                                    "for (var i = 0; i < text.length; i++) { type_key(text[i], text.charCodeAt(i)); run(15); }\n"
                                    "run(3000);\n"
                                    "check(document.activeElement === field, 'the field keeps the focus');\n"
                                    "check(field.value == 'HelloWorld', 'the field shows: ' + field.value);\n"
                                    "check(server_value == 'HelloWorld', 'the server has: ' + server_value);\n"
                                    "var before = form_requests.length;\n"
                                    "type_key('', 13);\n"
                                    "run(3000);\n"
                                    "var entered = form_requests.slice(before);\n"
                                    "check(entered.length == 1 && /enter_type=3/.test(entered[0]), 'one Enter, one request: ' + entered.length);\n"
                                    // The inline handler and a listener both get the keyup.
                                    "before = form_requests.length;\n"
                                    "var f = document.activeElement; f.value = 'HelloWorld!';\n"
                                    "var up = key_event('keyup', '!', 49); dru_keyup_form_event(up); dru_keyup_form_event(up);\n"
                                    "run(3000);\n"
                                    "check(form_requests.length == before + 1, 'one keyup, one request: ' + (form_requests.length - before));\n"));
}

TEST(Web_Pages, ControlZInAFieldWithItsTextEnteredIsThePagesUndo) {
  if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node not installed: script run skipped";
  EXPECT_TRUE(script_scenario_holds(std::string(k_typing_page) +
                                    "type_key('4', 52); run(200); type_key('', 13); run(1000);\n"
                                    "var forms = form_requests.length;\n"
                                    "type_key('z', 90, {ctrl: true}); run(1000);\n"
                                    "check(key_requests.length == 2 && /operation=keydown/.test(key_requests[0]) &&\n"
                                    "      /operation=keyup/.test(key_requests[1]) && /key=0010\\d*90/.test(key_requests[0]),\n"
                                    "      'Control-Z goes to the page: ' + key_requests.join(' | '));\n"
                                    "check(form_requests.length == forms, 'and not to the field');\n"
                                    "check(field.value == '3', 'the field shows the value undone: ' + field.value);\n"
                                    "type_key('y', 89, {ctrl: true}); run(1000);\n"
                                    "check(field.value == '4', 'and the value redone: ' + field.value);\n"
                                    // Control coming up right after, before the reply: a key-up
                                    // for the page, not the field's older text.
                                    "var forms_before = form_requests.length, keys_before = key_requests.length;\n"
                                    "type_key('z', 90, {ctrl: true}); type_key('', 17); run(1000);\n"
                                    "check(form_requests.length == forms_before,\n"
                                    "      'Control coming up sends no text: ' + form_requests.slice(forms_before).join(' | '));\n"
                                    "check(key_requests.length == keys_before + 3 &&\n"
                                    "      /operation=keyup.*key=00000017/.test(key_requests[keys_before + 2]),\n"
                                    "      'but its key-up: ' + key_requests.slice(keys_before).join(' | '));\n"
                                    "check(field.value == '3', 'the field shows the value undone: ' + field.value);\n"
                                    // Typed, not entered: the field's own.
                                    "type_key('5', 53); run(200);\n"
                                    "var keys = key_requests.length;\n"
                                    "type_key('z', 90, {ctrl: true}); run(1000);\n"
                                    "check(key_requests.length == keys, 'typed text keeps Control-Z in the field');\n"));
}

}  // namespace
