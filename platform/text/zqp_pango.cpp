/*
 * Fills one table for the whole process from three libraries, one after another; a failed load
 * skips the rest, and the table is handed out only when all three succeed.
 */
#include "platform/text/zqp_pango.h"

#include "platform/loader/zqp_optional_library.h"

const ZQP_Pango *ZQP_pango(std::string *error) {
  static ZQP_Optional_Library layout("Text layout", ZQP_PANGO_SONAME);
  static ZQP_Optional_Library ft2_fonts("Text layout", ZQP_PANGOFT2_SONAME);
  static ZQP_Optional_Library cairo_text("Text layout", ZQP_PANGOCAIRO_SONAME);
  static ZQP_Pango table;
// Expects the library to be named `found`, as the lambdas below name it.
#define ZQP_PANGO_BIND(name) found.bind_function(#name, table.name);
  const bool loaded =
      layout.load([](ZQP_Optional_Library &found) { ZQP_PANGO_FUNCTIONS(ZQP_PANGO_BIND) }, error) &&
      ft2_fonts.load([](ZQP_Optional_Library &found) { ZQP_PANGO_FT2_FUNCTIONS(ZQP_PANGO_BIND) }, error) &&
      cairo_text.load([](ZQP_Optional_Library &found) { ZQP_PANGO_CAIRO_FUNCTIONS(ZQP_PANGO_BIND) }, error);
#undef ZQP_PANGO_BIND
  return loaded ? &table : nullptr;
}
