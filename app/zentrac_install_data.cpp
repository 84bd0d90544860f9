// Makes the program's installation data under the resources root given
// (the build runs it into the program's resources): the default server
// preferences in the program's bundle and the default desktop book in the
// engine's.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/ex_installation_data.h"
#include "engine/hk_library.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s resources-root\n", argc > 0 ? argv[0] : "Zentrac_install_data");
    return 2;
  }
  // The engine (and the toolkit under it): the desktop book is a graphic
  // document.
  HK_initialize_library(1, 1);
  const std::string root(argv[1]);
  const std::string preferences = root + "/Zentrac/Resources/" + EX_SERVER_PREFERENCES_FILE;
  std::error_code error;
  std::filesystem::create_directories(root + "/Zentrac/Resources", error);
  if (!EX_write_default_server_preferences(preferences)) {
    fprintf(stderr, "cannot write %s\n", preferences.c_str());
    return 1;
  }
  const std::string desktop =
      root + "/" + EX_DEFAULT_DESKTOP_BUNDLE + "/Resources/" + EX_DEFAULT_DESKTOP_BOOK;
  if (!EX_write_default_desktop(desktop)) {
    fprintf(stderr, "cannot write %s\n", desktop.c_str());
    return 1;
  }
  return 0;
}
