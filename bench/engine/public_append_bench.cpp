// A program in the scripting language appending a million points to a
// function through its public object (appendXValue:yValue:, sent by name),
// beside Lua 5.4 appending the same points through a C function into a C
// array, measured in the same run (best of three). The goal is to stay
// within three times Lua's time.
#include "arrays/families/kog_point_array.h"
#include "engine/hk_library.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/public/zqpublic_data.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <lua.hpp>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// The script text and the Lua program each spell out 1000000 themselves, and this constant feeds
// only the printed line, so a new count has to be changed in all three places.
constexpr int k_points = 1000000;

// Calls run three times and keeps the shortest time. Starting from 1e30 lets the first run replace
// it.
template <class F>
double best_seconds(F &&run) {
  double best = 1e30;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) best = took.count();
  }
  return best;
}

// Coordinates lie flat, x then y, so a point takes two entries and main halves the size for its
// count. It is global because Lua hands a C function nothing but its state.
std::vector<double> lua_points;

int bench_append(lua_State *lua) {
  lua_points.push_back(luaL_checknumber(lua, 1));
  lua_points.push_back(luaL_checknumber(lua, 2));
  return 0;
}

}  // namespace

int main() {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_run_mode(1);
  HK_initialize_library(1, 1);
  ZQ_Ref<KOT_Graphic_Master> graphic(
      static_cast<KOT_Graphic_Master *>(ZQPUBLIC_Function::HK_new_engine_graphic_in(nullptr)));
  auto *object = static_cast<ZQPUBLIC_Function *>((new ZQPUBLIC_Function)->init_HK_with_master(graphic.get()));
  graphic->get_KOT_script_part()->set_KOT_public_object(object);
  // The script empties the function before its loop, so repeated executions do not pile up points.
  // It appends (0, 0), (1, 0.5) and so on up to (999999, 499999.5), the same values the Lua
  // program produces.
  object->setSourceCode(
      "@@method(scope = class) (id) stored;\n"
      "id f = [Function stored];\n"
      "[f emptyData];\n"
      "double x = 0.0;\n"
      "int i;\n"
      "for (i = 0; i < 1000000; i++) { [f appendXValue: x yValue: x * 0.5]; x = x + 1.0; }\n");
  KOG_Point_Array *points = static_cast<HK_Polygon_Source *>(graphic->get_KOT_source_part())->get_HK_points();
  const double script_time = best_seconds([&] {
    // Resetting the state inside the timed block makes any compiling that execute does count in
    // each run, just as luaL_dostring compiles its text anew every time.
    graphic->get_KOT_script_part()->set_KOT_compile_state(KOT_COMPILE_STATE_NOT_COMPILED);
    object->execute();
  });
  const uint32_t appended = points ? points->get_KOF_length() : 0;

  lua_State *lua = luaL_newstate();
  luaL_openlibs(lua);
  lua_register(lua, "append", bench_append);
  const char *program = "local x = 0.0\nfor i = 1, 1000000 do append(x, x * 0.5); x = x + 1.0 end\n";
  const double lua_time = best_seconds([&] {
    // Clearing drops the last run's points but keeps the vector's storage, so only the first run
    // pays for growing it.
    lua_points.clear();
    if (luaL_dostring(lua, program) != 0) std::printf("lua: %s\n", lua_tostring(lua, -1));
  });
  // The points live in the C++ vector, not in the Lua state, so they can still be counted after
  // the close.
  lua_close(lua);

  std::printf("script appendXValue:yValue: %d points: %.3f s (%u appended)\n", k_points, script_time, appended);
  std::printf("Lua 5.4 append through a C function: %.3f s (%zu points)\n", lua_time, lua_points.size() / 2);
  std::printf("ratio script / Lua: %.2f (goal: within 3)\n", lua_time > 0 ? script_time / lua_time : 0.0);
  return 0;
}
