// The checkout's four fiscal steps, run in the engine's order on an engine of their own: which
// set-ups each refuses and with what text, before anything reaches a printer. The drivers are
// configured on a port nobody serves, so a step that did try to print would fail with another
// text than the one expected.
#include "tests/support/entorno.h"

#include "checkout/ucobrarventa.h"
#include "checkout/uimpresioncobro.h"
#include "data/globales_impresion.h"
#include "fiscal/LazCF.h"
#include "fiscal/upasosfiscales.h"
#include "platform/excepcion.h"
#include "settings/udatosempresa.h"
#include "settings/uimpresoras.h"
#include "settings/variables_configuracion.h"
#include "tests/support/driver_interfaz.h"

#include <gtest/gtest.h>

namespace {

// A driver that is not the serial component counts as none.
enum class TDriver { Ninguno, Interfaz, Serial };

class PasosFiscales : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    m_iTipo = iTipo;
    ImpresionEnCurso = false;
  }
  void TearDown() override {
    InstalarDriverImpresoraFiscal(nullptr);
    InstalarDriverImpresoraFiscalAlternativa(nullptr);
    ImpresionEnCurso = false;
    iTipo = m_iTipo;
    EntornoDatos::TearDown();
  }

  // The four steps in the engine's order; the text of the first refusal, empty when none.
  QString Correr(TCobrarVenta& M) {
    try {
      VerificarImpresoraFiscal(M);
      VerificarImpresionManual(M);
      ImprimirFiscalSerial(M);
      ImprimirFiscalHTTP(M);
    } catch (const std::exception& e) {
      return MensajeDe(e);
    }
    return {};
  }

  void PonerDriver(TDriver D) {
    InstalarDriverImpresoraFiscal(D == TDriver::Serial ? static_cast<TLazCF*>(&serial)
                                  : D == TDriver::Interfaz ? static_cast<TLazCF*>(&interfaz)
                                                           : nullptr);
  }

  TLazCFComponente serial, alternativa;
  TDriverInterfaz interfaz;
  int m_iTipo = 0;
};

TEST_F(PasosFiscales, RechazosSegunPuntoDeVentaModoYProtocolo) {
  const QString ninguna = QStringLiteral("<Ninguna>");
  const QString epson = QStringLiteral("EPSON SERIAL");
  const QString epsonHttp = QStringLiteral("EPSON 2DA GEN HTTP");
  const QString hasarHttp = QStringLiteral("HASAR 2DA GEN HTTP");
  const struct {
    int iTipo;
    int TipoImpresion;
    QString Protocolo;
    const char* Tipo;
    TDriver Driver;
    bool Puerto;        // the main printer's port is set (a configurable printer)
    bool Alternativa;   // the alternative printer is set up
    bool Ocupada;       // another document holds the printing flag
    QString Esperado;   // the refusal, empty for none
    bool POS = false;   // the receipt printer prints sale documents
  } casos[] = {
      // A fiscal printer that cannot be configured: none, a driver that is not the serial one, no port.
      {2, 1, epson, "FCB", TDriver::Ninguno, true, false, false, kNoSePuedeConfigurarImpresoraFiscal},
      {2, 2, epson, "FCA", TDriver::Interfaz, true, false, false, kNoSePuedeConfigurarImpresoraFiscal},
      {2, 2, epson, "FCB", TDriver::Serial, false, false, false, kNoSePuedeConfigurarImpresoraFiscal},
      {2, 1, ninguna, "FCB", TDriver::Serial, false, false, false, kNoSePuedeConfigurarImpresoraFiscal},
      // The same printer for a non-fiscal document: the print step refuses it.
      {2, 1, epson, "PSP", TDriver::Ninguno, true, false, false, kNoSePuedeConfigurarImpresora},
      // Manual printing: no fiscal document on any protocol, but a PSP is free to go.
      {2, 0, epson, "FCB", TDriver::Serial, true, false, false, kImpresionManualFiscal},
      {2, 0, hasarHttp, "NCB", TDriver::Ninguno, false, false, false, kImpresionManualFiscal},
      {2, 0, epson, "PSP", TDriver::Ninguno, false, false, false, QString()},
      // "<Ninguna>" prints nothing and raises nothing.
      {2, 2, ninguna, "FCB", TDriver::Serial, true, false, false, QString()},
      {1, 1, ninguna, "FCB", TDriver::Serial, true, false, false, QString()},
      // A ticket point of sale or an electronic-invoice one asks nothing of a missing printer.
      {1, 2, epson, "FCB", TDriver::Ninguno, true, false, false, QString()},
      {3, 2, epson, "FCA", TDriver::Ninguno, true, false, false, QString()},
      // A PSP with no alternative printer and no receipt printer prints nothing.
      {2, 2, epson, "PSP", TDriver::Serial, true, false, false, QString()},
      {2, 1, epsonHttp, "NCP", TDriver::Ninguno, false, false, false, QString()},
      // Another document printing: each route's refusal, before anything is sent.
      {1, 2, epson, "FCB", TDriver::Serial, true, false, true, kYaSeEstaImprimiendoOSinImpresora},
      {2, 2, epson, "FCB", TDriver::Serial, true, false, true, kYaSeEstaImprimiendoOSinImpresora},
      {2, 1, epson, "NCA", TDriver::Serial, true, false, true, kYaSeEstaImprimiendoOSinImpresora},
      {2, 2, epson, "PSP", TDriver::Serial, true, true, true, kYaSeEstaImprimiendo},
      {2, 1, epsonHttp, "FCB", TDriver::Ninguno, false, false, true, kYaSeEstaImprimiendo},
      {2, 2, hasarHttp, "FCA", TDriver::Ninguno, false, false, true, kYaSeEstaImprimiendo},
      {2, 1, hasarHttp, "PSP", TDriver::Ninguno, false, true, true, kYaSeEstaImprimiendo},
      // The flag is ignored where nothing would print.
      {2, 2, ninguna, "PSP", TDriver::Serial, true, false, true, QString()},
      // Without an alternative printer a PSP falls back to the receipt printer, which refuses it
      // while the flag is set: in normal mode behind a serial printer, in any mode behind a
      // network one.
      {2, 1, epson, "PSP", TDriver::Serial, true, false, true, kYaSeEstaImprimiendo, true},
      {2, 2, epson, "PSP", TDriver::Serial, true, false, true, QString(), true},
      {2, 2, epsonHttp, "NCP", TDriver::Ninguno, false, false, true, kYaSeEstaImprimiendo, true},
      {2, 1, hasarHttp, "PSP", TDriver::Ninguno, false, false, true, kYaSeEstaImprimiendo, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("iTipo %1, TipoImpresion %2, %3, %4, ocupada %5")
                     .arg(c.iTipo)
                     .arg(c.TipoImpresion)
                     .arg(c.Protocolo, QLatin1String(c.Tipo))
                     .arg(c.Ocupada)
                     .toStdString());
    iTipo = c.iTipo;
    TipoImpresion = c.TipoImpresion;
    ProtocoloImpresora = c.Protocolo;
    PuertoSerial = c.Puerto ? QStringLiteral("/dev/mostrova-sin-impresora") : QString();
    UsarImpresoraPOS = c.POS;
    UsarImpresoraSerialAlternativa = c.Alternativa;
    ProtocoloImpresoraAlternativa = c.Alternativa ? QStringLiteral("COMPOS") : QString();
    PuertoSerialAlternativa = c.Alternativa ? QStringLiteral("/dev/mostrova-sin-alternativa") : QString();
    PonerDriver(c.Driver);
    InstalarDriverImpresoraFiscalAlternativa(&alternativa);
    ImpresionEnCurso = c.Ocupada;

    TCobrarVenta m;
    m.TipoComprobante = QLatin1String(c.Tipo);
    m.NumeroComprobante = 41;
    EXPECT_EQ(Correr(m), c.Esperado);
    // A refusal leaves the sale's number, and the flag is the other document's.
    EXPECT_EQ(m.NumeroComprobante, 41);
    EXPECT_EQ(ImpresionEnCurso.load(), c.Ocupada);
  }
}

TEST_F(PasosFiscales, ComprobanteAsociadoDeUnaDevolucion) {
  const struct {
    const char* Tipo;
    int PuntoVenta, Numero;
    const char* Esperado;
  } casos[] = {{"FCA", 1, 1, "081-00001-00000001"},  {"FCB", 3, 1234, "082-00003-00001234"},
               {"FCC", 12, 7, "083-00012-00000007"}, {"NCA", 2, 99999999, "112-00002-99999999"},
               {"NCB", 5, 10, "113-00005-00000010"}, {"NCC", 4, 3, "114-00004-00000003"},
               {"PSP", 3, 2, "081-00003-00000002"},  {"", 0, 0, "081-00000-00000000"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    EXPECT_EQ(TextoComprobanteAsociado(QLatin1String(c.Tipo), c.PuntoVenta, c.Numero), QLatin1String(c.Esperado));
  }
}

}  // namespace
