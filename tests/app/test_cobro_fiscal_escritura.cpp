// A charge at a fiscal point of sale on the stand-in Epson serial printer, through the real engine
// and the installed fiscal steps, with the n-th database write of the charge failing, for every n
// the charge makes. The printer numbers its document before the sale is saved, so a save that fails
// after the print must neither leave half a sale behind nor let the retry print a second document:
// each run leaves the sale stored whole under the printer's number or not at all, and the retry of
// the same sale stores it under the number kept from the print, the printer holding one document
// for it. A sale cleared instead of retried leaves a log line naming the document that no sale
// records.
#include "tests/support/cobro_completo_prueba.h"
#include "tests/support/simulador_configurado.h"

#include "checkout/upasoscobro.h"
#include "fiscal/LazCF.h"
#include "fiscal/uinstalarimpresionfiscal.h"
#include "platform/sqlbd_pruebas.h"
#include "settings/uimpresoras.h"
#include "settings/variables_configuracion.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <map>

namespace {

// What a stored charge leaves in the database: the rows of each table it writes and how much
// stock each product of the sale lost. Equal to the clean charge's when the sale is stored whole,
// all zero when it is absent.
struct THuella {
  std::map<QString, int> Filas;
  std::map<QString, double> StockVendido;
  bool operator==(const THuella&) const = default;
  bool Vacia() const {
    for (const auto& [tabla, n] : Filas)
      if (n) return false;
    for (const auto& [codigo, s] : StockVendido)
      if (s != 0) return false;
    return true;
  }
  std::string Texto() const {
    QStringList t;
    for (const auto& [tabla, n] : Filas) t << tabla + QLatin1Char('=') + QString::number(n);
    for (const auto& [codigo, s] : StockVendido) t << codigo + QLatin1Char(':') + QString::number(s);
    return t.join(QLatin1Char(' ')).toStdString();
  }
};

class CobroFiscalEscritura : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    if (HasFatalFailure()) return;
    PonerSimuladorConfigurado(simulador, TMarcaSimulada::Epson, QStringLiteral("EPSON SERIAL"));
    if (HasFatalFailure()) return;
    driver.SetTiempos(TTiemposFiscales::Cortos());
    InstalarDriverImpresoraFiscal(&driver);
    InstalarImpresionFiscal();
    TipoImpresion = 2;
    iTipo = 2;
  }
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    InstalarPasosCobro({});
    InstalarDriverImpresoraFiscal(nullptr);
    EntornoCobroCompleto::TearDown();
    simulador.reset();
  }

  // The same sale on a clean screen and an empty sales history: two lines of stocked products,
  // paid in cash.
  void NuevaVenta() {
    venta->Reiniciar();
    for (const char* t : {"Ventas", "Ventasitems", "Ventasstock", "Movcaja"})
      Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    Tarjetas.Clear();
    mensajes.clear();
    anfitrion.Llamadas.clear();
    AgregarRenglon(QStringLiteral("1003"), Currency(2), Currency(50));
    AgregarRenglon(QStringLiteral("1001"), Currency(1), Currency(30));
    pagos.clear();
    Pago(MedioPago::Efectivo, 130);
    stockInicial.clear();
    for (const QString& c : kCodigos) stockInicial[c] = StockEnArchivo(c);
  }
  // A second charge of the sale still on screen.
  bool Reintentar() {
    Tarjetas.Clear();
    mensajes.clear();
    return Cobrar();
  }

  THuella Huella() {
    THuella h;
    for (const char* t : {"Ventas", "Ventasitems", "Ventasstock", "Movcaja"})
      h.Filas[QString::fromLatin1(t)] = Contar(QString::fromLatin1(t));
    for (const QString& c : kCodigos) h.StockVendido[c] = stockInicial[c] - StockEnArchivo(c);
    return h;
  }

  // The fiscal documents the printer closed, cancelled ones left out.
  int Impresos() const {
    int n = 0;
    for (const TDocumentoModelo& d : simulador->Modelo().Emitidos)
      if (!d.Cancelado && d.Tipo != "no-fiscal") ++n;
    return n;
  }
  // The number the driver reads back for the sale's document: a final consumer's sale prints a
  // ticket, which is asked for by the letter of its document, B.
  int NumeroDeLaImpresora() const { return simulador->Modelo().UltimaFacturaB; }
  int NumeroGuardado() { return Valor(QStringLiteral("SELECT idnumdoc FROM Ventas")).toInt(); }
  // Moves the printer's number on, so that a second print would store another number than the
  // first one's.
  void AvanzarNumeracion() {
    simulador->CambiarModelo([](TEstadoModelo& m) { m.UltimaFacturaB += 10; });
  }

  const QStringList kCodigos{QStringLiteral("1003"), QStringLiteral("1001")};
  std::map<QString, double> stockInicial;
  TLazCFComponente driver;
  std::unique_ptr<TSimuladorFiscal> simulador;
};

TEST_F(CobroFiscalEscritura, CadaEscrituraFallidaDejaLaVentaEnteraOAusenteYSuReintentoUnSoloDocumento) {
  // The clean charge: how many writes it makes and what it stores.
  NuevaVenta();
  PruebasSQL::ArmarFalloEscritura(0);
  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
  const int escrituras = PruebasSQL::EscriturasContadas();
  PruebasSQL::DesarmarFalloEscritura();
  const THuella entera = Huella();
  ASSERT_FALSE(entera.Vacia());
  ASSERT_EQ(Impresos(), 1);
  ASSERT_EQ(NumeroGuardado(), NumeroDeLaImpresora());
  ASSERT_GT(escrituras, 0);

  for (int n = 1; n <= escrituras; ++n) {
    SCOPED_TRACE(QStringLiteral("falla la escritura %1 de %2").arg(n).arg(escrituras).toStdString());
    NuevaVenta();
    const int impresosAntes = Impresos();
    PruebasSQL::ArmarFalloEscritura(n);
    const bool cobrada = Cobrar();
    PruebasSQL::DesarmarFalloEscritura();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(ImpresionEnCurso);
    const int impresos = Impresos() - impresosAntes;
    ASSERT_LE(impresos, 1) << "un cobro imprimió más de un comprobante";
    const THuella h = Huella();
    if (!h.Vacia()) {
      // A failure the sale survives (after its commit): it is whole, under the printed number.
      EXPECT_EQ(h, entera) << h.Texto();
      EXPECT_EQ(impresos, 1);
      EXPECT_EQ(NumeroGuardado(), NumeroDeLaImpresora());
      continue;
    }
    EXPECT_FALSE(cobrada);
    EXPECT_FALSE(mensajes.empty()) << "el cobro fallido no dijo nada";
    EXPECT_FALSE(anfitrion.Llamadas.contains(QStringLiteral("LimpiarVenta"))) << "la venta no quedó para reintentar";

    // The retry of the same sale: stored whole, under the number printed for it when there was a
    // print, and the printer still holds one document for it.
    const int impreso = NumeroDeLaImpresora();
    if (impresos == 1) AvanzarNumeracion();
    ASSERT_TRUE(Reintentar()) << Textos().join(" | ").toStdString();
    EXPECT_FALSE(ImpresionEnCurso);
    EXPECT_EQ(Impresos() - impresosAntes, 1) << "el reintento imprimió otro comprobante";
    EXPECT_EQ(Huella(), entera) << Huella().Texto();
    EXPECT_EQ(NumeroGuardado(), impresos == 1 ? impreso : NumeroDeLaImpresora());
    EXPECT_TRUE(mensajes.empty()) << Textos().join(" | ").toStdString();
  }
}

TEST_F(CobroFiscalEscritura, UnaVentaLimpiadaTrasImprimirDejaElComprobanteEnElLogYLaSiguienteImprimeElSuyo) {
  // The first write whose failure leaves a printed document with no sale.
  int n = 1;
  int impreso = 0;
  for (;; ++n) {
    ASSERT_LE(n, 500) << "ninguna escritura fallida dejó un comprobante impreso sin venta";
    NuevaVenta();
    const int antes = Impresos();
    PruebasSQL::ArmarFalloEscritura(n);
    const bool cobrada = Cobrar();
    const bool todas = PruebasSQL::EscriturasContadas() < n;
    PruebasSQL::DesarmarFalloEscritura();
    ASSERT_FALSE(todas) << "el cobro terminó sin que ninguna escritura fallida dejara un comprobante sin venta";
    if (!cobrada && Impresos() == antes + 1 && Huella().Vacia()) {
      impreso = NumeroDeLaImpresora();
      break;
    }
  }
  Log().Limpiar();
  const int antes = Impresos();

  // The cashier gives the sale up: the printer's document is named in the log ...
  venta->Reiniciar();
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Comprobante fiscal impreso sin venta: FCB ") + QString::number(impreso)))
      << Log().Textos().join(" | ").toStdString();
  // ... once: the next sale, equal to it, is a sale of its own and prints its own document.
  NuevaVenta();
  AvanzarNumeracion();
  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Impresos(), antes + 1);
  EXPECT_EQ(NumeroGuardado(), NumeroDeLaImpresora());
  EXPECT_NE(NumeroGuardado(), impreso);
  int veces = 0;
  for (const QString& l : Log().Textos()) veces += l.contains(QStringLiteral("Comprobante fiscal impreso sin venta"));
  EXPECT_EQ(veces, 1);
}

}  // namespace
