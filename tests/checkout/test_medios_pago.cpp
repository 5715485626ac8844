// The two media tables: the kinds of payment line (their totals and cash rows) and the media the
// payment window offers. Each new provider is an entry, so these checks catch an entry that
// misses a part the rest of the checkout relies on.
#include "checkout/umedioscobro.h"
#include "checkout/umediospago.h"
#include "settings/udatosempresa.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "tests/support/pago_prueba.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Checks the two media tables against each other and against the code that reads them.
// ClasesLineaPago describes each kind of payment line, its total and its cash row, while
// MediosCobro lists what the payment window offers; a medium's provider names its kind of line by
// Tipo, which ties the two together. The first tests walk the tables entry by entry, one fills an
// engine with a line of each kind to compare its totals, and the last opens the window with every
// provider ready. The tables hold plain UTF-8 text, converted here for comparing.
QString DeTabla(const char* c) { return QString::fromUtf8(c); }

// The list of codes is written out by hand, 16 names plus Pagar 20 to 24, 21 in all. A new code
// must be added here as well as to the table, or the size check at the end fails.
TEST(ClasesLineaPago, CadaCodigoDeMedioTieneUnaSolaClaseConSuFilaDeCaja) {
  QStringList codigos = {MedioPago::Efectivo,    MedioPago::Tarjeta,      MedioPago::TarjetaCuentaCorriente,
                         MedioPago::MercadoPago, MedioPago::FiservDebito, MedioPago::FiservCredito,
                         MedioPago::FiservQR,    MedioPago::Clover,       MedioPago::QRBind,
                         MedioPago::SuperPos,    MedioPago::Cheque,       MedioPago::Transferencia,
                         MedioPago::Unicobros,   MedioPago::Payway,       MedioPago::Yappy,
                         MedioPago::GiftCard};
  for (int n = 20; n <= 24; ++n) codigos << MedioPago::Pagar(n);
  for (const QString& codigo : codigos) {
    SCOPED_TRACE(codigo.toStdString());
    const TClaseLineaPago* clase = ClaseLineaPago(codigo);
    // Fatal, because the checks below read through the pointer.
    ASSERT_NE(clase, nullptr);
    int veces = 0;
    // Each match adds 1. The lookup returns a single entry and would not reveal a repeated code,
    // so the table is counted directly.
    for (const TClaseLineaPago& c : ClasesLineaPago()) veces += codigo == DeTabla(c.Tipo);
    EXPECT_EQ(veces, 1);
    // A row written by its total has nothing of a line to name it: its name is the entry's.
    if (clase->Fila == TFilaCaja::PorTotal) {
      EXPECT_EQ(clase->CondPago, TCondPagoFila::Fija);
      EXPECT_NE(clase->Guardia, nullptr);
      EXPECT_NE(clase->Total, TTotalMedio::Ninguno) << "a row of its total needs a total";
    }
    // A fixed payment name needs its text; the pointer may be null only for the other ways of
    // naming a row.
    if (clase->CondPago == TCondPagoFila::Fija) {
      EXPECT_NE(clase->CondPagoFija, nullptr);
    }
    // A kind that writes no cash row has nothing to attach a coupon to, so it must not ask for
    // one.
    if (clase->Fila == TFilaCaja::Ninguna) {
      EXPECT_FALSE(clase->Cupon);
    }
  }
  // With every listed code found exactly once, equal sizes leave no room for an entry outside the
  // list.
  EXPECT_EQ(ClasesLineaPago().size(), size_t(codigos.size())) << "a kind no line can carry";
  EXPECT_EQ(ClaseLineaPago(QStringLiteral("Efectivo")), nullptr) << "codes compare exactly";
}

TEST(ClasesLineaPago, CadaTotalLoSumaAlgunaClase) {
  // A set, since several kinds may add to one total: only the number of distinct totals has to
  // match the constant.
  std::set<TTotalMedio> sumados;
  for (const TClaseLineaPago& c : ClasesLineaPago())
    if (c.Total != TTotalMedio::Ninguno) sumados.insert(c.Total);
  EXPECT_EQ(sumados.size(), kCantidadTotalesMedio);
}

class TotalesDelMotor : public EntornoCobro {};

TEST_F(TotalesDelMotor, LosNombresDeLosTotalesSonLosDeLaTablaYSeLlenanDeSusLineas) {
  // One line of each kind with a total; its amount tells the kinds apart.
  double importe = 1;
  // Sums the expected amount per total, as kinds that share a total accumulate in it.
  std::map<TTotalMedio, double> esperado;
  for (const TClaseLineaPago& c : ClasesLineaPago()) {
    // The amount with coefficient is 0.5 higher than the plain one, so a total built from the
    // wrong field would differ. Two lines of 1 and 2 sharing a total must give 1.5 + 2.5 = 4.
    AgregarPago(DeTabla(c.Tipo), importe).TotalConCoeficiente = importe + 0.5;
    if (c.Total != TTotalMedio::Ninguno) esperado[c.Total] += importe + 0.5;
    // Doubling gives each line an amount that no sum of the earlier ones can equal, so a line
    // added to the wrong total shows up.
    importe *= 2;
  }
  auto m = NuevoMotor();
  m->CargarTotalesPorMedioDePago(false);
  struct Caso {
    const char* Nombre;
    // A reference to the engine's own member, so that its address can be compared below and not
    // just its value.
    Currency& Campo;
    TTotalMedio Total;
  } casos[] = {
      {"TotalTarjeta", m->TotalTarjeta, TTotalMedio::Tarjeta},
      {"TotalTarjetaCuentaCorriente", m->TotalTarjetaCuentaCorriente, TTotalMedio::TarjetaCuentaCorriente},
      {"TotalMercadoPago", m->TotalMercadoPago, TTotalMedio::MercadoPago},
      {"TotalFiserv", m->TotalFiserv, TTotalMedio::Fiserv},
      {"TotalClover", m->TotalClover, TTotalMedio::Clover},
      {"TotalQRBind", m->TotalQRBind, TTotalMedio::QRBind},
      {"TotalSuperPos", m->TotalSuperPos, TTotalMedio::SuperPos},
      {"TotalCheque", m->TotalCheque, TTotalMedio::Cheque},
      {"TotalTransferencia", m->TotalTransferencia, TTotalMedio::Transferencia},
      {"TotalUnicobros", m->TotalUnicobros, TTotalMedio::Unicobros},
      {"TotalPayway", m->TotalPayway, TTotalMedio::Payway},
      {"TotalPagar20", m->TotalPagar20, TTotalMedio::Pagar20},
      {"TotalPagar21", m->TotalPagar21, TTotalMedio::Pagar21},
      {"TotalPagar22", m->TotalPagar22, TTotalMedio::Pagar22},
      {"TotalPagar23", m->TotalPagar23, TTotalMedio::Pagar23},
      {"TotalPagar24", m->TotalPagar24, TTotalMedio::Pagar24},
  };
  // Makes this hand-written list grow with the totals: a new one without its case here stops the
  // test.
  ASSERT_EQ(std::size(casos), kCantidadTotalesMedio);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    // TotalDe must return the named member itself, so that writing through either one changes the
    // same amount.
    EXPECT_EQ(&c.Campo, &m->TotalDe(c.Total));
    EXPECT_EQ(c.Campo, Currency::DesdeDouble(esperado[c.Total]));
  }
}

TEST(MediosCobro, CadaMedioTieneSuImagenSuClaseYSuReembolso) {
  std::set<QString> captions;
  for (const TMedioCobro& m : MediosCobro()) {
    SCOPED_TRACE(m.Caption);
    EXPECT_TRUE(captions.insert(DeTabla(m.Caption)).second) << "a caption listed twice";
    // Compares addresses: the lookup by caption has to land on this very entry.
    EXPECT_EQ(MedioCobro(DeTabla(m.Caption)), &m);
    EXPECT_GE(m.Imagen, 0);
    // Imagen is an index into kImagenesMediosDePago, so it must stay below the size of that array.
    // The cast keeps the comparison between signed numbers.
    EXPECT_LT(m.Imagen, int(std::size(kImagenesMediosDePago)));
    ASSERT_NE(m.Agregar, nullptr);
    // A medium without a provider has no more to check, and the code below dereferences the
    // provider.
    if (!m.Proveedor) {
      EXPECT_NE(m.Operaciones, TOperacionesMedio::ConReembolso) << "only a provider refunds";
      continue;
    }
    const TProveedorMedio& p = *m.Proveedor;
    ASSERT_NE(p.Tipo, nullptr);
    EXPECT_NE(ClaseLineaPago(DeTabla(p.Tipo)), nullptr) << "its lines would write no cash row";
    // A medium that refunds on a return has the refund, the provider to name and no other way.
    const bool reembolsa = m.Operaciones == TOperacionesMedio::ConReembolso;
    // Checked in both directions: a medium marked as refunding needs both parts, and one that is
    // not marked may carry neither.
    EXPECT_EQ(reembolsa, p.Reembolsar != nullptr);
    EXPECT_EQ(reembolsa, p.Reembolso != nullptr);
  }
  EXPECT_EQ(MedioCobro(QStringLiteral("efectivo")), nullptr) << "captions compare exactly";
  EXPECT_EQ(kMedioPropio.Proveedor, nullptr);
}

class MediosOfrecidos : public EntornoPago {};

TEST_F(MediosOfrecidos, ConCadaProveedorPreparadoLaVentanaOfreceTodaLaTablaYLosPropiosTrasElEfectivo) {
  struct Pad : TPinPad {
    bool IsPresent() override { return true; }
  };
  struct SiTef : TCliSiTefConnector {
    struct Pad Pad;
    // Points to a member, so the pad lives exactly as long as the connector that hands it out.
    TPinPad* PinPad() override { return &Pad; }
  };
  struct Clover : TCloverConnector {
    // Connected and ready are the two answers that matter; the texts can stay empty without the
    // medium being left out.
    bool Conectado() const override { return true; }
    bool Listo() const override { return true; }
    void MostrarTexto(const QString&) override {}
    QString MerchantId() const override { return {}; }
    QString MerchantName() const override { return {}; }
    QString Modelo() const override { return {}; }
    QString Serial() const override { return {}; }
    void Cerrar() override {}
  };
  struct Unicobros : TUnicobros {
    // Listing the devices fails while the configuration is reported as present: the medium must be
    // offered all the same.
    bool ObtenerDispositivos(QStringList&) override { return false; }
    bool EstaConfigurado(const QString&, const QString&) override { return true; }
  };
  mpAccess_token = QStringLiteral("TOKEN");
  mpDevice_Name = QStringLiteral("POINT");
  mpPointPlusDevice = QStringLiteral("DEV");
  TerminalBacPOSID = QStringLiteral("T1");
  sQRBindCodigoCaja = QStringLiteral("CAJA");
  // The fixture leaves these settings alone: they go back as they were, whatever the test ends with.
  struct TRestaurar {
    // These initialisers copy the settings when the object is created, so it has to be declared
    // before the assignments below overwrite them.
    QString Token = SuperPosAccessToken, Host = SuperPosHost;
    bool Transferencias = TransferenciasMP;
    ~TRestaurar() {
      SuperPosAccessToken = Token;
      SuperPosHost = Host;
      TransferenciasMP = Transferencias;
    }
  } restaurar;
  SuperPosAccessToken = QStringLiteral("SP");
  SuperPosHost = QStringLiteral("127.0.0.1");
  TransferenciasMP = true;
  venta->CodigoAfiliado = QStringLiteral("AF-1");
  principal.PromocionAfiliado = true;
  TProveedoresPago p;
  p.PaywayConfigurado = [] { return true; };
  p.YappyConfigurado = [] { return true; };
  p.Unicobros = std::make_shared<Unicobros>();
  InstalarProveedoresPago(p);
  AsignarConectorClover(std::make_shared<Clover>());
  AsignarConectorCliSiTef(std::make_shared<SiTef>());
  // Runs up to CliSiTef, so a window added to the enumeration after it would not be marked as
  // installed.
  for (int v = 0; v <= int(TVentanaProveedor::CliSiTef); ++v) ventanas->Instaladas.insert(TVentanaProveedor(v));

  // Built last, once the settings, providers, connectors and windows are all in place.
  auto l = LogicaMostrada(Currency(1000));
  QStringList esperado;
  for (const TMedioCobro& m : MediosCobro()) esperado << DeTabla(m.Caption);
  // Both go in at position 1, and the second pushes the first along: TICKET CANASTA ends up ahead
  // of VALE EMPLEADO, right after the first entry of the table.
  esperado.insert(1, QStringLiteral("VALE EMPLEADO"));
  esperado.insert(1, QStringLiteral("TICKET CANASTA"));
  EXPECT_EQ(l->cbMediosDePago.Items, esperado);
  EXPECT_EQ(
      l->lblInfo,
      QStringLiteral("Efectivo (F5) - Tarjeta (F6) - Mercado Pago QR (F7) - Mercado Pago Point (F8) - FISERV (F9)"));
  // The shop's own media are not in the table, and they need an image as well.
  for (const QString& m : l->cbMediosDePago.Items) EXPECT_GE(l->ImagenMedioDePago(m), 0) << m.toStdString();
}

}  // namespace
