// Where a socket server listens: the local TCP types on the loopback
// address only, the others on any address; IPv6 listeners are IPv6-only,
// so an IPv4 and an IPv6 server of one kind share a port.
#include "foundation/core/zq_ref.h"
#include "net/client/qc_connection.h"
#include "net/server/nev_socket_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <random>
#include <string>

namespace server_binding_test {

ZQ_Ref<NEV_Socket_Server> binding_server(uint32_t type, uint32_t port) {
  ZQ_Ref<NEV_Socket_Server> server((new NEV_Socket_Server)->KOF_init());
  server->set_NEV_server_type(type);
  server->set_NEV_base_port(port);
  server->set_NEV_channel_count(1);
  server->set_NEV_report_level(0);
  return server;
}

// The address the server's listening socket is bound to, as text.
std::string bound_address(NEV_Socket_Server *server) {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (getsockname(server->get_NEV_listening_socket(), reinterpret_cast<sockaddr *>(&address), &size) != 0) return "?";
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(&address)->sin_addr, text, sizeof text);
  else
    inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6 *>(&address)->sin6_addr, text, sizeof text);
  return text;
}

TEST(ServerBinding, LocalTypesListenOnLoopbackOnlyAndBothFamiliesShareAPort) {
  // A port other programs hold already makes the server move on (or fail
  // with one channel): the test tries again on a new pick.
  std::random_device seed;
  uint32_t port = 0;
  ZQ_Ref<NEV_Socket_Server> local4;
  bool listening = false;
  for (int attempt = 0; attempt < 5 && !listening; ++attempt) {
    port = 21000 + seed() % 28000;
    local4 = binding_server(QC_CONNECTION_IPV4_LOCALHOST, port);
    listening = local4->NEV_open_listening_socket();
  }
  ASSERT_TRUE(listening) << "five picks of a port were all taken by other programs";
  EXPECT_EQ(bound_address(local4.get()), "127.0.0.1");

  ZQ_Ref<NEV_Socket_Server> local6 = binding_server(QC_CONNECTION_IPV6_LOCALHOST, port);
  if (local6->NEV_open_listening_socket()) {
    EXPECT_EQ(bound_address(local6.get()), "::1");
    EXPECT_EQ(local6->get_NEV_channel(), local4->get_NEV_channel()) << "the same port in both families";
  } else {
    // A machine without IPv6 has no listener there, quietly.
    EXPECT_LT(local6->get_NEV_listening_socket(), 0);
  }

  ZQ_Ref<NEV_Socket_Server> any4 = binding_server(QC_CONNECTION_IPV4, port + 1);
  if (any4->NEV_open_listening_socket()) { EXPECT_EQ(bound_address(any4.get()), "0.0.0.0"); }
}

}  // namespace server_binding_test
