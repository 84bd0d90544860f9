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
    out << DRU_WEB_BROWSER_SCRIPT;
  }
  const std::string command = "node --check '" + path + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  // The script's own text holds no closing script tag.
  EXPECT_EQ(std::string(DRU_WEB_BROWSER_SCRIPT).find("</script"), std::string::npos);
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
    out << DRU_WEB_BROWSER_SCRIPT;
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

}  // namespace
