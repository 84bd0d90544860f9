// Makes the program's installation data in the folder given (the build
// runs it into the program's bundle): the default server preferences.
#include <cstdio>
#include <string>

#include "app/ex_installation_data.h"
#include "toolkit/kot_toolkit.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s folder\n", argc > 0 ? argv[0] : "Zentrac_install_data");
    return 2;
  }
  KOT_start_toolkit(1, 0);
  std::string path = std::string(argv[1]) + "/" + EX_SERVER_PREFERENCES_FILE;
  if (!EX_write_default_server_preferences(path)) {
    fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
