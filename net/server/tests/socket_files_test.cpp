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

// The fixture's own life, run by hand: HOME and XDG_RUNTIME_DIR point at
// the test's folder while it runs and are put back (set or absent) after.
class Fixture_Probe : public Server_Test {
 public:
  // gtest's Test class is abstract without a body; this empty one lets the probe be created as a
  // plain local object.
  void TestBody() override {}
  using Server_Test::SetUp;
  using Server_Test::TearDown;
  const std::string &own_folder() const { return folder; }
};

TEST(ServerFixture, PutsHomeAndTheRuntimeFolderBack) {
  // The last row mixes a set variable with an absent one, so treating both alike on the way back
  // would show.
  struct Row {
    const char *home, *runtime;
  } rows[] = {{"/home/probe", "/run/user/probe"}, {nullptr, nullptr}, {"/home/probe", nullptr}};
  auto value = [](const char *name) {
    const char *v = getenv(name);
    return v ? std::string(v) : std::string("<unset>");
  };
  for (const Row &row : rows) {
    // These outer settings put the row's state in place before the probe saves it, and restore the
    // real environment after each pass.
    Environment_Setting home("HOME", row.home), runtime("XDG_RUNTIME_DIR", row.runtime);
    {
      Fixture_Probe probe;
      probe.SetUp();
      EXPECT_EQ(value("HOME"), probe.own_folder());
      EXPECT_EQ(value("XDG_RUNTIME_DIR"), probe.own_folder());
      probe.TearDown();
    }
    EXPECT_EQ(value("HOME"), row.home ? row.home : "<unset>");
    EXPECT_EQ(value("XDG_RUNTIME_DIR"), row.runtime ? row.runtime : "<unset>");
  }
}

TEST_F(Server_Test, TypeOneSocketFilesLieWhereTheInternalAddressLooks) {
  const std::string config_home = folder + "/config";
  const std::string configured = folder + "/sockets";
  std::filesystem::create_directories(config_home + "/Quorvel/NEV");
  std::filesystem::create_directories(configured);
  Environment_Setting config("XDG_CONFIG_HOME", config_home.c_str());
  struct Case {
    bool with_file;
    std::string expected_folder;
    // Points at a fixture member, so TearDown stops the server even when an ASSERT leaves the test
    // early. The first server still runs while the second starts; they share base port 9877 but
    // lie in different folders.
    NEV_Socket_Server **slot;
  } cases[] = {{false, folder, &server}, {true, configured, &second}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.with_file ? "with a configuration file" : "without a configuration file");
    const std::string file = config_home + QC_socket_folder_configuration_path();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // server is made and started.
    if (c.with_file) std::ofstream(file) << configured << "\n";
    else std::remove(file.c_str());
    *c.slot = make_server(QC_CONNECTION_UNIX_PATH, 9877, 0);
    ASSERT_TRUE(start(*c.slot));
    const std::string prefix = (*c.slot)->get_NEV_unix_prefix();
    EXPECT_EQ(prefix, c.expected_folder + "/" + QC_socket_identifier());
    EXPECT_EQ(prefix, QC_internal_server_address());
    // With channel 0 and user id 1000, the name ends in ".9877_1000.socket".
    const std::string path =
        prefix + "." + std::to_string(9877 + (*c.slot)->get_NEV_channel()) + "_" + std::to_string(getuid()) + ".socket";
    struct stat info;
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;

    // A client of the internal address reaches the server.
    QC_Connection connection;
    // Set up by hand because connect_to takes its host from the server itself, and would succeed
    // even if the internal address pointed elsewhere.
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
  // Each variable is set to the value it already has, only so that the destructor restores it
  // after the direct setenv and unsetenv calls below. An absent one gives null here and stays
  // absent.
  Environment_Setting keep_xdg("XDG_CONFIG_HOME", getenv("XDG_CONFIG_HOME"));
  Environment_Setting keep_home("HOME", getenv("HOME"));
  struct Case {
    // A relative XDG_CONFIG_HOME is expected to be ignored just like an absent one, and with HOME
    // absent too the result is null.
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
    // Null becomes "<nil>" on both sides, since a std::string cannot be built from a null pointer.
    EXPECT_EQ(home ? std::string(home) : std::string("<nil>"), c.expected ? c.expected : "<nil>");
  }
}

}  // namespace socket_files_test
