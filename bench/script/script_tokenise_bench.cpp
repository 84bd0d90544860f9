// Tokenising program text: the scripting library's scanner over a
// generated source of 100,000 arithmetic assignment statements, beside
// Lua 5.4 compiling the same text (luaL_loadbuffer), measured in the same
// run. Prints both times (best of 7) and the ratio; the target is a ratio
// of at most 1.
#include "script/parser/kos_scanner.h"

#include <lua.hpp>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

std::string generated_source(int statements) {
  std::string text;
  text.reserve(size_t(statements) * 40);
  char line[128];
  for (int i = 0; i < statements; ++i) {
    std::snprintf(line, sizeof line, "v%d = %d + %d * (%d - v%d) / 7;\n", i % 97, i, i % 13 + 1,
                  i % 31, (i + 5) % 97);
    text += line;
  }
  return text;
}

template <class F>
double best_seconds(F run) {
  double best = 1e30;
  for (int round = 0; round < 7; ++round) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) best = took.count();
  }
  return best;
}

}  // namespace

int main() {
  const std::string source = generated_source(100000);
  size_t tokens = 0;
  const double scan = best_seconds([&] {
    tokens = 0;
    const char *p = source.data(), *end = p + source.size();
    while (true) {
      p = KOS_skip_white_and_comments(p, end, nullptr);
      if (p >= end) break;
      uint32_t kind = 0, token_class = 0;
      const char *next = KOS_scan_token(p, end, &kind, &token_class);
      if (next <= p) break;
      p = next;
      ++tokens;
    }
  });
  lua_State *lua = luaL_newstate();
  int status = 0;
  const double lua_time = best_seconds([&] {
    status = luaL_loadbuffer(lua, source.data(), source.size(), "generated");
    lua_settop(lua, 0);
  });
  lua_close(lua);
  std::printf("source: %zu bytes, %zu tokens; Lua load status %d\n", source.size(), tokens, status);
  std::printf("Quorvel tokenise:   %.3f ms\n", scan * 1e3);
  std::printf("Lua 5.4 loadbuffer: %.3f ms\n", lua_time * 1e3);
  std::printf("ratio (Quorvel / Lua): %.2f (target <= 1)\n", scan / lua_time);
  return 0;
}
