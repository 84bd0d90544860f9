// The browser script the main page carries (see dru_web_script.cpp).
#pragma once

#include <string>
#include <string_view>

// The script's text. (A function, not an exported array: a program linked
// against an earlier build of the library would keep a copy of the
// array's earlier size.)
std::string_view DRU_web_browser_script();

// The text as a JavaScript string literal in double quotes: backslashes,
// quotes, line terminators (U+2028 and U+2029 included) and "</" escaped,
// so that it can stand inside a "script" element.
std::string DRU_web_script_literal(std::string_view text);
// The text escaped for HTML text and attribute values (either quote).
std::string DRU_web_html_escaped(std::string_view text);
// The text of a committed editable area as the controller takes it: the
// browser's line markup turned into newlines and its entities decoded.
std::string DRU_web_committed_text(std::string_view text);
