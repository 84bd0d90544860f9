#include "app/ex_command_line.h"

#include "app/ex_folder_resolver.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <termios.h>
#include <unistd.h>

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_version.h"
#include "foundation/files/kof_preferences.h"
#include "foundation/text/kof_log_text.h"
#include "pageview/accounts/dru_file_image_maker.h"
#include "pageview/preferences/dru_application_preferences.h"
#include "pageview/server/dru_page_view_server.h"
#include "platform/files/zqp_configuration_folder.h"
#include "platform/files/zqp_private_folder.h"
#include "platform/log/zqp_system_log.h"
#include "platform/ui/app/zqp_application_main.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/online/kot_account_records.h"

namespace {

constexpr uint32_t EX_LAST_PORT = 65535;
// The longest password the account command takes.
constexpr size_t EX_PASSWORD_LIMIT = 1024;
constexpr const char *EX_VERBOSE_KEY = "EX_verbose";

// The folders under the run root that stand for the user's configuration,
// cache and temporary folders while a run root is given (the run root
// itself stands for the user's data folder).
constexpr const char *EX_RUN_ROOT_CONFIGURATION = "/Configuration";
constexpr const char *EX_RUN_ROOT_CACHES = "/Caches";
constexpr const char *EX_RUN_ROOT_TEMPORARY = "/Temporary";

// A port number: decimal digits only, 1 to 65535.
bool command_line_port(const std::string &text, uint32_t *port) {
  if (text.empty() || text.size() > 5) return false;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + uint32_t(c - '0');
  }
  if (value == 0 || value > EX_LAST_PORT) return false;
  *port = value;
  return true;
}

KOF_Preferences *command_line_settings() { return KOF_Preferences::get_KOF_standard_preferences(); }

// The class registry's notes (names an archive or a kind record gives that
// the program has no class of, or has but does not list) are developer
// notices: with --verbose they go to the system log, or to standard error
// where there is none (without it the registry keeps them off standard
// error).
void command_line_verbose_class_log(const char *line) { ZQP_system_log(line); }

}  // namespace

EX_Command_Line EX_parse_command_line(int argc, const char *const *argv) {
  EX_Command_Line line;
  line.arguments.push_back(argc > 0 && argv[0] ? argv[0] : "Zentrac");
  bool options_ended = false;
  for (int index = 1; index < argc && line.error.empty(); index++) {
    const std::string argument = argv[index] ? argv[index] : "";
    if (options_ended || argument.empty() || argument[0] != '-' || argument == "-") {
      line.arguments.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    // "--name=value" or "--name value" for the options that take a value.
    std::string name = argument, value;
    bool has_value = false;
    if (const size_t equals = argument.find('='); argument.rfind("--", 0) == 0 && equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
      has_value = true;
    }
    static const std::pair<const char *, uint32_t> account_options[] = {{"--add-account", EX_ACCOUNT_ADD},
                                                                       {"--remove-account", EX_ACCOUNT_REMOVE},
                                                                       {"--disable-account", EX_ACCOUNT_DISABLE},
                                                                       {"--enable-account", EX_ACCOUNT_ENABLE}};
    uint32_t account_action = EX_ACCOUNT_NONE;
    for (const auto &[option, action] : account_options)
      if (name == option) account_action = action;
    const bool takes_value =
        name == "--port" || name == "--run-root" || name == "--password-file" || account_action != EX_ACCOUNT_NONE;
    if (takes_value && !has_value) {
      if (index + 1 >= argc || !argv[index + 1]) {
        line.error = "the option " + name + " needs a value";
        break;
      }
      value = argv[++index];
      has_value = true;
    }
    if (!takes_value && has_value) {
      line.error = "the option " + name + " takes no value";
    } else if (name == "--help" || name == "-h") {
      line.help = true;
    } else if (name == "--version") {
      line.version = true;
    } else if (name == "--verbose") {
      line.verbose = true;
    } else if (name == "--port") {
      if (!command_line_port(value, &line.port)) line.error = "the port must be a number from 1 to 65535: " + value;
    } else if (name == "--run-root") {
      if (value.empty()) line.error = "the run root must name a folder";
      line.run_root = value;
    } else if (account_action != EX_ACCOUNT_NONE) {
      if (line.account_action != EX_ACCOUNT_NONE) line.error = "only one account option at a time";
      else if (value.empty()) line.error = "the option " + name + " needs an account name";
      line.account_action = account_action;
      line.account_name = value;
    } else if (name == "--password-file") {
      if (value.empty()) line.error = "the password file must name a file";
      line.password_file = value;
    } else {
      line.error = "unknown option: " + argument;
    }
  }
  if (line.error.empty() && !line.password_file.empty() && line.account_action != EX_ACCOUNT_ADD)
    line.error = "--password-file goes with --add-account";
  return line;
}

std::string EX_usage_text(const std::string &program) {
  return "Usage: " + program +
         " [options] [book ...]\n"
         "Opens the books given and serves pages over loopback (127.0.0.1 and ::1) until\n"
         "SIGINT (Ctrl-C), SIGTERM or SIGHUP ends it, after saving its preferences.\n"
         "\n"
         "Options:\n"
         "  --port N        base port of the page-view servers (default 9877, or the\n"
         "                  setting \"DRU_server_base_port\"); when it is taken the next free\n"
         "                  channel is used and the start-up line names it\n"
         "  --run-root DIR  write every file (preferences, settings, caches, the web\n"
         "                  deployment folder, unsaved books) under DIR\n"
         "  --verbose       print developer notices as well (or the setting \"EX_verbose\")\n"
         "\n"
         "Accounts of the page-view server (in DIR/Quorvel/Server/Users); each of these\n"
         "does its work and exits:\n"
         "  --add-account NAME     make (or remake) the account NAME with desktop and web\n"
         "                         access; its password is read from standard input\n"
         "  --password-file FILE   with --add-account: read the password from FILE instead\n"
         "  --remove-account NAME  remove the account with its folder and books\n"
         "  --disable-account NAME refuse every later login of the account\n"
         "  --enable-account NAME  allow its logins again\n"
         "\n"
         "  --help          print this text and exit\n"
         "  --version       print the version and exit\n";
}

std::string EX_version_text() { return std::string("Zentrac ") + ZQ_VERSION_TEXT; }

bool EX_use_run_root(const std::string &root, std::string *error) {
  std::error_code failure;
  std::filesystem::path folder = std::filesystem::absolute(root.empty() ? "." : root, failure);
  if (!failure) folder = folder.lexically_normal();
  std::string text = folder.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  if (failure || text.empty() || text[0] != '/') {
    if (error) *error = "the run root " + root + " cannot be resolved";
    return false;
  }
  // The libraries find these folders in the environment; they are made
  // before any of them is read, so nothing lands in the user's own.
  const std::pair<const char *, const char *> folders[] = {
      {"XDG_DATA_HOME", ""},
      {"XDG_CONFIG_HOME", EX_RUN_ROOT_CONFIGURATION},
      {"XDG_CACHE_HOME", EX_RUN_ROOT_CACHES},
      {"TMPDIR", EX_RUN_ROOT_TEMPORARY},
  };
  // A root that is there is the user's choice and keeps its mode; one made
  // here, and the folders under it, are the program's own.
  if (!std::filesystem::is_directory(text, failure) && !ZQP_make_private_folder(text)) {
    if (error) *error = "the run root " + text + " cannot be made: " + std::strerror(errno);
    return false;
  }
  for (const auto &[variable, tail] : folders) {
    const std::string path = text + tail;
    if (*tail && !ZQP_make_private_folder(path)) {
      if (error) *error = "the folder " + path + " cannot be made the program's own: " + std::strerror(errno);
      return false;
    }
    setenv(variable, path.c_str(), 1);
  }
  return true;
}

bool EX_make_application_folder_private(const std::string &folder, std::string *error) {
  if (ZQP_make_private_folder(folder)) return true;
  if (error)
    *error = "the folder " + folder + " cannot be made the program's own (mode 0700; not a link, nor another user's): " +
             std::strerror(errno);
  return false;
}

int EX_lock_run_root(const std::string &folder, std::string *error) {
  const bool made = ZQP_make_private_folder(folder);
  const std::string path = folder + "/" + EX_RUN_ROOT_LOCK_FILE;
  const int descriptor = made ? open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600) : -1;
  const int reason = errno;
  if (descriptor >= 0 && !ZQP_tighten_descriptor(descriptor, 0600)) {
    close(descriptor);
    if (error) *error = "the lock file " + path + " is not this program's own file";
    return EX_RUN_ROOT_NOT_LOCKED;
  }
  if (descriptor < 0) {
    if (error) *error = "the lock file " + path + " cannot be made: " + std::strerror(reason);
    return EX_RUN_ROOT_NOT_LOCKED;
  }
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    // The holder wrote its process number in the file.
    char holder[32] = {};
    const ssize_t got = pread(descriptor, holder, sizeof holder - 1, 0);
    close(descriptor);
    std::string process;
    for (ssize_t i = 0; i < got && holder[i] >= '0' && holder[i] <= '9'; ++i) process += holder[i];
    if (reason != EWOULDBLOCK) {
      if (error) *error = "the lock file " + path + " cannot be locked: " + std::strerror(reason);
      return EX_RUN_ROOT_NOT_LOCKED;
    }
    if (error)
      *error = "the run root " + folder + " is in use by another Zentrac" +
               (process.empty() ? std::string() : " (process " + process + ")") +
               "; end that one first or give another --run-root";
    return EX_RUN_ROOT_IN_USE;
  }
  const std::string line = std::to_string(getpid()) + "\n";
  if (ftruncate(descriptor, 0) != 0 || pwrite(descriptor, line.data(), line.size(), 0) != ssize_t(line.size())) {
    // The lock holds all the same; only the message of a refused start
    // would lack the process number.
  }
  return descriptor;
}

bool EX_read_account_password(const std::string &file, FILE *input, const std::string &name, std::string *password,
                              std::string *error) {
  password->clear();
  if (!file.empty()) {
    std::error_code failure;
    if (!std::filesystem::is_regular_file(file, failure)) {
      if (error) *error = "the password file " + file + " is not a readable file";
      return false;
    }
    FILE *in = fopen(file.c_str(), "rb");
    if (!in) {
      if (error) *error = "the password file " + file + " cannot be read";
      return false;
    }
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, in)) > 0 && password->size() <= EX_PASSWORD_LIMIT)
      password->append(buffer, count);
    fclose(in);
    if (!password->empty() && password->back() == '\n') password->pop_back();
    if (!password->empty() && password->back() == '\r') password->pop_back();
  } else {
    if (!input) input = stdin;
    const int descriptor = fileno(input);
    struct termios saved {};
    const bool terminal = descriptor >= 0 && isatty(descriptor) && tcgetattr(descriptor, &saved) == 0;
    if (terminal) {
      fprintf(stderr, "Password for %s: ", name.c_str());
      fflush(stderr);
      struct termios quiet = saved;
      quiet.c_lflag &= ~tcflag_t(ECHO);
      tcsetattr(descriptor, TCSAFLUSH, &quiet);
    }
    int c;
    while ((c = fgetc(input)) != EOF && c != '\n' && password->size() <= EX_PASSWORD_LIMIT) password->push_back(char(c));
    if (terminal) {
      tcsetattr(descriptor, TCSAFLUSH, &saved);
      fputc('\n', stderr);
    }
    if (!password->empty() && password->back() == '\r') password->pop_back();
  }
  if (password->size() > EX_PASSWORD_LIMIT) {
    password->clear();
    if (error) *error = "the password is longer than " + std::to_string(EX_PASSWORD_LIMIT) + " bytes";
    return false;
  }
  if (password->empty()) {
    if (error) *error = "an empty password accepts no login";
    return false;
  }
  return true;
}

int EX_run_account_command(const EX_Command_Line &line, FILE *input) {
  DRU_File_Image_Maker::DRU_set_up_file_maker_class();
  const std::string &name = line.account_name;
  std::string error;
  bool done = false;
  const char *said = "";
  switch (line.account_action) {
    case EX_ACCOUNT_ADD: {
      // A name that can never be an account is refused before anyone is
      // asked for a password.
      if (!DRU_account_name_is_sound(name, &error)) break;
      std::string text;
      if (!EX_read_account_password(line.password_file, input, name, &text, &error)) break;
      ZQ_Ref<KOF_String> password(KOF_new_string(text));
      // The clear text goes as soon as the account holds its hash.
      std::fill(text.begin(), text.end(), '\0');
      ZQ_Ref<KOT_Account_Features> features((new KOT_Account_Features)->KOF_init());
      features->set_KOT_is_active(1);
      features->set_KOT_client_access(DRU_CLIENT_ACCESS_WEB | DRU_CLIENT_ACCESS_DESKTOP);
      done = DRU_make_account(name, password.get(), features.get(), &error);
      std::fill(password->characters, password->characters + password->length, '\0');
      said = "made, with desktop and web access";
      break;
    }
    case EX_ACCOUNT_REMOVE:
      done = DRU_remove_account(name, &error);
      said = "removed";
      break;
    case EX_ACCOUNT_DISABLE:
    case EX_ACCOUNT_ENABLE: {
      const bool enable = line.account_action == EX_ACCOUNT_ENABLE;
      done = DRU_set_account_active(name, enable ? 1 : 0, &error);
      said = enable ? "enabled" : "disabled";
      break;
    }
    default: error = "no account option"; break;
  }
  // The name as the log shows outside text: a refused name may hold a
  // terminal's escape sequence.
  const std::string shown = KOF_log_escaped(name);
  if (!done) {
    fprintf(stderr, "Account %s: %s\n", shown.c_str(), error.c_str());
    return 1;
  }
  printf("Account %s %s (%s/%s).\n", shown.c_str(), said, KOF_log_escaped(DRU_File_Image_Maker::DRU_users_folder()).c_str(),
         shown.c_str());
  return 0;
}

int EX_program_main(int argc, char **argv) {
  // Every folder and file the program makes is its user's alone, wherever
  // it lies (the shared temporary folder included): books, backstores,
  // settings, accounts and caches hold the user's work and secrets.
  umask(077);
  // A write past the file-size limit fails with EFBIG and is reported by
  // its writer (a Save says so on its page), as a full disk is; it never
  // ends the program for every user.
  signal(SIGXFSZ, SIG_IGN);
  // Before any thread starts: what the page renderers free goes back to
  // the system once the render pool is idle.
  DRU_apply_allocator_settings();
  const EX_Command_Line line = EX_parse_command_line(argc, argv);
  const std::string program = std::filesystem::path(line.arguments[0]).filename().string();
  if (!line.error.empty()) {
    fprintf(stderr, "%s: %s\n%s", program.c_str(), line.error.c_str(), EX_usage_text(program).c_str());
    return EX_EXIT_USAGE;
  }
  if (line.help) {
    fputs(EX_usage_text(program).c_str(), stdout);
    return 0;
  }
  if (line.version) {
    printf("%s\n", EX_version_text().c_str());
    return 0;
  }
  // The run root first: every setting below is read from the folder it names.
  if (!line.run_root.empty()) {
    std::string error;
    if (!EX_use_run_root(line.run_root, &error)) {
      fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
      return 1;
    }
  }
  // The application's folder (the users folder and its lock files, the
  // books, the preferences) is the program's own before anything is read
  // or locked in it.
  // The settings folder likewise, when it is there (its settings and
  // secrets are the program's).
  std::error_code missing;
  const std::string application = EX_run_root(), settings = ZQP_configuration_folder();
  for (const std::string &folder : {application, settings}) {
    if (folder.empty() || (folder == settings && !std::filesystem::is_directory(folder, missing))) continue;
    std::string error;
    if (!EX_make_application_folder_private(folder, &error)) fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
  }
  if (line.account_action != EX_ACCOUNT_NONE) return EX_run_account_command(line, stdin);
  // One program per run root: the lock is held until the process ends.
  if (const std::string root = EX_run_root(); !root.empty()) {
    std::string error;
    static int run_root_lock = -1;
    run_root_lock = EX_lock_run_root(root, &error);
    if (run_root_lock == EX_RUN_ROOT_IN_USE) {
      fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
      return EX_EXIT_RUN_ROOT_IN_USE;
    }
    // A folder that takes no lock (or no file) is said and run all the same.
    if (run_root_lock < 0) fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
  }
  // What saves of a stopped run left in the account folders goes.
  DRU_remove_left_book_stagings();
  // The debug level: the console's developer reports ("Need to overload
  // selector: ...", "Need to implement selector: ...", "Need to fix
  // algorithm in selector: ...", "Warning for algorithm in selector: ...")
  // speak to the system's developers; a user sees them only when asking.
  ZQ_Ref<KOF_String> verbose_key(KOF_new_string(EX_VERBOSE_KEY));
  const bool verbose = line.verbose || command_line_settings()->KOF_bool_for_key(verbose_key.get());
  KOF_Console::get_KOF_shared_console()->set_KOF_developer_report_printing(verbose ? 1 : 0);
  KOT_set_decodable_class_log_handler(verbose ? command_line_verbose_class_log : nullptr);
  // Without --port the page-view servers take their own setting
  // ("DRU_server_base_port"), else the standard base port.
  if (line.port != 0) DRU_Application_Preferences::set_DRU_base_port(line.port);
  std::vector<char *> arguments;
  std::vector<std::string> words = line.arguments;
  for (std::string &word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  return ZQP_application_main(int(words.size()), arguments.data());
}
