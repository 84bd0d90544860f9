// Where type-1 socket files go: the server binds them in the socket folder
// its start-up reads, and the client's internal address looks in the same
// folder, with or without a configuration file.
#include "server_fixture.h"

#include "net/client/qc_connection.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace socket_files_test {

// Sets an environment variable for one test and puts the old value back.
class Environment_Setting {
 public:
  Environment_Setting(const char *name, const char *value) : name_(name) {
    if (const char *old = getenv(name)) had_ = true, old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~Environment_Setting() {
    if (had_) setenv(name_.c_str(), old_.c_str(), 1);
    else unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

TEST_F(Server_Test, TypeOneSocketFilesLieWhereTheInternalAddressLooks) {
  const std::string config_home = folder + "/config";
  const std::string configured = folder + "/sockets";
  std::filesystem::create_directories(config_home + "/Quorvel/NEV");
  std::filesystem::create_directories(configured);
  Environment_Setting config("XDG_CONFIG_HOME", config_home.c_str());
  struct Case {
    bool with_file;
    std::string expected_folder;
    NEV_Socket_Server **slot;
  } cases[] = {{false, folder, &server}, {true, configured, &second}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.with_file ? "with a configuration file" : "without a configuration file");
    const std::string file = config_home + QC_socket_folder_configuration_path();
    if (c.with_file) std::ofstream(file) << configured << "\n";
    else std::remove(file.c_str());
    *c.slot = make_server(QC_CONNECTION_UNIX_PATH, 9877, 0);
    ASSERT_TRUE(start(*c.slot));
    const std::string prefix = (*c.slot)->get_NEV_unix_prefix();
    EXPECT_EQ(prefix, c.expected_folder + "/" + QC_socket_identifier());
    EXPECT_EQ(prefix, QC_internal_server_address());
    const std::string path =
        prefix + "." + std::to_string(9877 + (*c.slot)->get_NEV_channel()) + "_" + std::to_string(getuid()) + ".socket";
    struct stat info;
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;

    // A client of the internal address reaches the server.
    QC_Connection connection;
    QC_connection_init(&connection, QC_KIND_TIMED);
    connection.receive_timeout_seconds = 5;
    connection.send_timeout_seconds = 5;
    snprintf(connection.host, sizeof connection.host, "%s", QC_internal_server_address());
    connection.base_port = 9877;
    QC_connect_channels(&connection, int32_t((*c.slot)->get_NEV_channel()), int32_t((*c.slot)->get_NEV_channel()));
    ASSERT_GE(connection.socket, 0);
    EXPECT_NE(exchange(&connection, QC_PACKET_REQUEST, "abc").find("echo:abc"), std::string::npos);
    QC_close_connection(&connection);
  }
}

TEST(SocketConfiguration, HomeIsTheXdgConfigHomeElseDotConfig) {
  Environment_Setting keep_xdg("XDG_CONFIG_HOME", getenv("XDG_CONFIG_HOME"));
  Environment_Setting keep_home("HOME", getenv("HOME"));
  struct Case {
    const char *xdg, *home, *expected;
  } cases[] = {{"/x/config", "/h", "/x/config"},
               {"relative", "/h", "/h/.config"},
               {nullptr, "/h", "/h/.config"},
               {nullptr, nullptr, nullptr}};
  for (const Case &c : cases) {
    if (c.xdg) setenv("XDG_CONFIG_HOME", c.xdg, 1);
    else unsetenv("XDG_CONFIG_HOME");
    if (c.home) setenv("HOME", c.home, 1);
    else unsetenv("HOME");
    const char *home = QC_configuration_home();
    EXPECT_EQ(home ? std::string(home) : std::string("<nil>"), c.expected ? c.expected : "<nil>");
  }
}

}  // namespace socket_files_test
