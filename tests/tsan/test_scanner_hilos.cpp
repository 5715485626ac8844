// The serial scanner's thread under ThreadSanitizer: codes read from a pseudo-terminal and
// delivered on the main thread, state reports, the setting switched off and on while it reads,
// and stops and restarts that hand the port from a thread still ending its read to the next.
#include "printing/uscanner.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/espera_prueba.h"
#include "tests/support/pty_prueba.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <atomic>

namespace {

class TDestinoMemoria : public TDestinoScanner {
public:
  explicit TDestinoMemoria(QStringList& Entregados) : m_entregados(Entregados) {}
  bool Existe() const override { return true; }
  QString Texto() const override { return m_texto; }
  void PonerTexto(const QString& Texto) override { m_texto = Texto; }
  void PulsarEnter() override { m_entregados << m_texto; }

private:
  QStringList& m_entregados;
  QString m_texto;
};

class ScannerHilos : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_TRUE(Pty.Valido());
    EstablecerTiemposScanner(TTiemposScanner::Cortos());
    UsarScannerSerial = true;
    PuertoScannerSerial = Pty.Nombre();
  }
  void TearDown() override {
    DetenerScanner();
    EXPECT_TRUE(EsperarScanner(10000));
    EstablecerTiemposScanner(TTiemposScanner());
    EntornoDatos::TearDown();
  }
  TScannerThread* Iniciar() {
    TScannerThread* t = IniciarScanner(std::make_unique<TDestinoMemoria>(Entregados));
    AsignarEventoScanner([this](TScannerThread*, int e) { Estados << e; });
    return t;
  }
  TPtyPrueba Pty;
  QStringList Entregados;
  QList<int> Estados;
};

}  // namespace

TEST_F(ScannerHilos, LeeEntregaYSeDetieneSinCarreras) {
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    Estados.clear();
    Entregados.clear();
    TScannerThread* t = Iniciar();
    ASSERT_NE(t, nullptr);
    // Every other turn the previous thread may still hold the port: the new one retries.
    ASSERT_TRUE(EsperarQue([&] { return Estados.endsWith(kScannerActivo); }, 10000)) << vuelta;
    const QString codigo = QStringLiteral("77900000000%1").arg(vuelta);
    Pty.Enviar(codigo.toLatin1() + "\r\n");
    ASSERT_TRUE(EsperarQue([&] { return Entregados.contains(codigo); }, 10000)) << vuelta;
    EXPECT_EQ(t->Estado(), kScannerActivo);
    EXPECT_GE(t->Pasadas(), 1);

    // Off and on again while it reads.
    std::atomic_ref<bool>(UsarScannerSerial).store(false);
    ASSERT_TRUE(EsperarQue([&] { return Estados.endsWith(kScannerInactivo); }, 10000)) << vuelta;
    std::atomic_ref<bool>(UsarScannerSerial).store(true);
    ASSERT_TRUE(EsperarQue([&] { return Estados.endsWith(kScannerActivo); }, 10000)) << vuelta;

    DetenerScanner();
    // Joined on even turns; left to end by itself while the next one starts on odd ones.
    if (vuelta % 2 == 0) EXPECT_TRUE(EsperarScanner(10000));
  }
}
