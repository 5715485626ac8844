// The JSON fiscal printer's host, set by two threads while a third sends commands, as the main
// thread, the print worker and the local HTTP API do: the run is free of data races (this program
// is built with ThreadSanitizer) and every exchange reads one whole host. Nothing listens on the
// ports named, so each exchange ends at once with the missing answer.
#include "fiscal/ImpresoraFiscalComponent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(Hasar2GHilos, ElHostSeEstableceDesdeDosHilosMientrasOtroEnvia) {
  const QString hosts[2] = {QStringLiteral("127.0.0.1:1"), QStringLiteral("127.0.0.2:1")};
  std::atomic<bool> fin{false};
  std::atomic<int> vistosAjenos{0};
  auto escritor = [&](const QString& host) {
    while (!fin.load()) {
      EstablecerHostImpresoraFiscal(host);
      const QString leido = HostImpresoraFiscal();
      if (leido != hosts[0] && leido != hosts[1]) ++vistosAjenos;
    }
  };
  std::thread a(escritor, hosts[0]);
  std::thread b(escritor, hosts[1]);
  int vacias = 0;
  constexpr int kEnvios = 20;
  std::thread emisor([&] {
    for (int i = 0; i < kEnvios; ++i)
      if (TImpresoraFiscal::EnviarComando(R"({"ConsultarEstado":{}})") == "{}") ++vacias;
  });
  emisor.join();
  fin = true;
  a.join();
  b.join();
  EXPECT_EQ(vacias, kEnvios);
  EXPECT_EQ(vistosAjenos.load(), 0);
  EstablecerHostImpresoraFiscal({});
}
