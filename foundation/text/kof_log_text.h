// Outside text in log lines.
#pragma once

#include <string>
#include <string_view>

// Text from outside (a request's values, a user name, a file's name) as it
// may stand inside a log line: line ends, tabs and every other control
// character (C0, DEL, the C1 range, whose CSI starts terminal sequences),
// the Unicode line and paragraph separators, bytes that are not UTF-8, the
// backslash and the double quote are written as escapes (\n, \r, \t, \\,
// \", \xHH, \uHHHH), so such text can neither start a line of its own, end
// the quoted value it stands in, nor drive a terminal. Everything else is
// kept as it is. Every line that shows outside text passes it through here.
std::string KOF_log_escaped(std::string_view text);
