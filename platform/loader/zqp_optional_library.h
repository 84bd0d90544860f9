// Optional system libraries loaded on first use. The layer's PDF, SVG and
// HTTP back ends (poppler, librsvg, libcurl and what they pull in) are not
// linked: a program that never draws a PDF page or fetches a URL does not
// map them nor pay for their relocations at start-up. Each back end keeps a
// typed table of the functions it calls, filled once, under a lock, by the
// first caller; a library or function that cannot be found gives a report
// naming it, and every later call gets the same report.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

// One library found by its SONAME (the name the program would have been
// linked against) and the symbols to look up in it.
class ZQP_Optional_Library {
 public:
  // `what` names the feature in reports ("PDF drawing"), `soname` the file
  // the loader looks for. Neither is copied: both are literals.
  ZQP_Optional_Library(const char *what, const char *soname) : what_(what), soname_(soname) {}
  ZQP_Optional_Library(const ZQP_Optional_Library &) = delete;
  ZQP_Optional_Library &operator=(const ZQP_Optional_Library &) = delete;

  // Loads the library the first time (later calls answer at once, from any
  // thread) and lets `bind` look its functions up with `symbol`. False with
  // the report in `error` (when given) if the library or one of the
  // functions is missing; the library then stays unloaded.
  template <typename Bind>
  bool load(Bind &&bind, std::string *error) {
    std::call_once(once_, [&] {
      if (open()) {
        bind(*this);
        if (!missing_.empty()) close();
      }
    });
    if (!loaded_ && error) *error = report_;
    return loaded_;
  }

  // The address of `name` in the loaded library, or nil (noted for the
  // report). Only for the `bind` step of load().
  void *symbol(const char *name);

  // Stores the function `name` into `slot`, typed as the slot is.
  template <typename Function>
  void bind_function(const char *name, Function *&slot) {
    slot = reinterpret_cast<Function *>(symbol(name));
  }

  const char *soname() const { return soname_; }

 private:
  bool open();
  void close();

  const char *what_;
  const char *soname_;
  std::once_flag once_;
  void *handle_ = nullptr;
  bool loaded_ = false;
  std::string missing_;
  std::string report_;
};

// The function table of one optional library, filled by its first caller.
// `Table` holds a typed slot for each function it calls and names them in
// `void bind(ZQP_Optional_Library &)`; with a list macro of the functions:
//   struct Table {
//     LIST(ZQP_OPTIONAL_SLOT)
//     void bind(ZQP_Optional_Library &found) { LIST(ZQP_OPTIONAL_BIND) }
//   };
// Nil with the report in `error` (when given) if the library or one of its
// functions is missing. One table per type: `what` and `soname` are read
// by the first call only.
template <typename Table>
const Table *ZQP_optional_table(const char *what, const char *soname, std::string *error) {
  static ZQP_Optional_Library library(what, soname);
  static Table table;
  return library.load([](ZQP_Optional_Library &found) { table.bind(found); }, error) ? &table : nullptr;
}
#define ZQP_OPTIONAL_SLOT(name) decltype(&::name) name = nullptr;
#define ZQP_OPTIONAL_BIND(name) found.bind_function(#name, name);
