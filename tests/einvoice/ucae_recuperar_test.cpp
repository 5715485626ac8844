// No second CAE for one sale: the fake authorises a document whose answer never arrives, and the
// routines that find it unsaved and take it back from the authority.
#include "einvoice/ucae.h"

#include "tests/support/renglones_fe_prueba.h"
#include "tests/support/sesion_afip_prueba.h"
#include "tests/support/textos_gtest.h"

namespace {

class UcaeRecuperar : public EntornoSesionAfip {
protected:
  void SetUp() override {
    EntornoSesionAfip::SetUp();
    Ejecutar(
        QStringLiteral("CREATE TABLE Ventas (id TEXT, idPV INTEGER, idTipoDoc TEXT, idNumDoc INTEGER, CAE TEXT, "
                       "CAEFchVto TEXT, idPVCAEA INTEGER, DeletedOn TEXT)"));
  }
  void Venta(const QString& valores) {
    Ejecutar(QStringLiteral("INSERT INTO Ventas VALUES (") + valores + QLatin1Char(')'));
  }

  // Number 7 authorised and its answer read; number 8 authorised and its answer lost.
  void AutorizarSieteYPerderOcho() {
    TRenglonesFE renglones;
    renglones.Agregar(21, 100).Agregar(10.5, 20);
    TClienteFE cliente(QString(), QStringLiteral("28999111"), QStringLiteral("Consumidor Final"));
    TComprobanteAfip seis;
    seis.Cuit = CUITEmpresaNumero();
    seis.PtoVta = 1;
    seis.CbteTipo = 6;
    seis.CbteNro = 6;
    seis.CbteFch = QStringLiteral("20240509");
    Afip->AgregarComprobante(seis);
    SolicitarCAE(QStringLiteral("FCB"), renglones, cliente, 6, 1, 6, false, 0, Currency(), QString(), Siete);
    ASSERT_TRUE(Siete.Aprobado);
    ASSERT_EQ(Siete.Numero, 7);
    Afip->AlterarRespuestaCAE(TAfipLocal::TRespuestaCAE::PerderRespuesta);
    TFEResult ocho;
    EXPECT_THROW(SolicitarCAE(QStringLiteral("FCB"), renglones, cliente, 6, 1, 7, false, 0, Currency(),
                              QStringLiteral("30111222"), ocho),
                 ETransportExecption);
    EXPECT_TRUE(ocho.CAE.isEmpty());
    Secreto(TokenFE());
    Secreto(SignFE());
  }

  TFEResult Siete;
};

}  // namespace

TEST_F(UcaeRecuperar, UnDocumentoAutorizadoQueNingunaVentaGuardo) {
  AutorizarSieteYPerderOcho();
  TFEConsultarUltimoAutorizadoResult ultimo;
  TAFIPFEv1::UltimoComprobanteAutorizado(TokenFE(), SignFE(), CUITEmpresaNumero(), 1, QStringLiteral("FCB"), ultimo);
  ASSERT_TRUE(ultimo.Exito);
  ASSERT_EQ(ultimo.CbteNro, 8);

  Venta(QStringLiteral("'v7', 1, 'FCB', 7, '%1', '%2', 0, NULL").arg(Siete.CAE, Siete.CAEFchVto));
  EXPECT_FALSE(DocumentoAutorizadoSinGuardar(1, QStringLiteral("FCB"), 7));
  EXPECT_TRUE(DocumentoAutorizadoSinGuardar(1, QStringLiteral("FCB"), 8));
  EXPECT_FALSE(DocumentoAutorizadoSinGuardar(1, QStringLiteral("FCB"), 0));

  // Rows that are not that document leave it unsaved: a CAEA sale numbered 8 (its own series),
  // an 8 of another type or point of sale, an 8 without a CAE.
  Venta(QStringLiteral("'c8', 1, 'FCB', 8, '61234567890123', '20240525', 5, NULL"));
  Venta(QStringLiteral("'a8', 1, 'FCA', 8, '71234567890123', '20240520', 0, NULL"));
  Venta(QStringLiteral("'p8', 2, 'FCB', 8, '71234567890124', '20240520', NULL, NULL"));
  Venta(QStringLiteral("'s8', 1, 'FCB', 8, '  ', NULL, 0, NULL"));
  EXPECT_TRUE(DocumentoAutorizadoSinGuardar(1, QStringLiteral("FCB"), 8));
  // A code that would break a glued statement is only a value.
  EXPECT_TRUE(DocumentoAutorizadoSinGuardar(1, QStringLiteral("FCB' OR '1'='1"), 8));

  // The authority's document, taken back.
  TDocumentoAutorizadoFE d;
  ASSERT_TRUE(RecuperarDocumentoAutorizado(1, QStringLiteral("FCB"), 8, d));
  EXPECT_TRUE(d.Resultado.Aprobado);
  EXPECT_EQ(d.Resultado.Numero, 8);
  EXPECT_EQ(d.Resultado.CAE.size(), 14);
  EXPECT_NE(d.Resultado.CAE, Siete.CAE);
  EXPECT_EQ(d.Resultado.CAEFchVto, QStringLiteral("20240520"));
  EXPECT_EQ(d.ImpTotal, QStringLiteral("143.10"));
  EXPECT_DOUBLE_EQ(d.Total, 143.10);
  EXPECT_EQ(d.DocTipo, 96);
  EXPECT_EQ(d.DocNro, 30111222);
  // The authority's time (Argentina's) read as the instant it was: the test's clock, whatever
  // zone this run is in.
  EXPECT_EQ(d.FchProceso, QStringLiteral("20240510101530"));
  ASSERT_TRUE(d.Procesado.isValid());
  EXPECT_EQ(d.Procesado.toSecsSinceEpoch(), Ahora().toSecsSinceEpoch());

  // The one whose answer arrived reads the same CAE again.
  ASSERT_TRUE(RecuperarDocumentoAutorizado(1, QStringLiteral("FCB"), 7, d));
  EXPECT_EQ(d.Resultado.CAE, Siete.CAE);
  EXPECT_EQ(d.Resultado.CAEFchVto, Siete.CAEFchVto);
  EXPECT_EQ(d.DocTipo, 96);
  EXPECT_EQ(d.DocNro, 28999111);

  // Once the sale is stored with its CAE, nothing is left to take back.
  Venta(QStringLiteral("'v8', 1, 'FCB', 8, '%1', '20240520', 0, NULL").arg(d.Resultado.CAE));
  EXPECT_FALSE(DocumentoAutorizadoSinGuardar(1, QStringLiteral("FCB"), 8));
}

TEST_F(UcaeRecuperar, LoQueNoSePuedeRecuperar) {
  ASSERT_TRUE(IniciarSesionFE());
  TDocumentoAutorizadoFE d;
  // Never issued: the authority's 602.
  EXPECT_FALSE(RecuperarDocumentoAutorizado(1, QStringLiteral("FCB"), 3, d));
  EXPECT_TRUE(d.Resultado.CAE.isEmpty());
  EXPECT_FALSE(d.Resultado.Aprobado);
  // A rejected document is no authorised one.
  TComprobanteAfip rechazado;
  rechazado.Cuit = CUITEmpresaNumero();
  rechazado.PtoVta = 1;
  rechazado.CbteTipo = 6;
  rechazado.CbteNro = 3;
  rechazado.Resultado = QStringLiteral("R");
  rechazado.CodAutorizacion = QStringLiteral("71234567890123");
  Afip->AgregarComprobante(rechazado);
  EXPECT_FALSE(RecuperarDocumentoAutorizado(1, QStringLiteral("FCB"), 3, d));
  // The authority down.
  Afip->ResponderHttp500(1, QStringLiteral("FECompConsultar"));
  rechazado.Resultado = QStringLiteral("A");
  Afip->AgregarComprobante(rechazado);
  EXPECT_FALSE(RecuperarDocumentoAutorizado(1, QStringLiteral("FCB"), 3, d));
  EXPECT_TRUE(RecuperarDocumentoAutorizado(1, QStringLiteral("FCB"), 3, d));
  Secreto(TokenFE());
  Secreto(SignFE());

  // Ventas that cannot be read is a failure, never "nothing stored".
  Ejecutar(QStringLiteral("DROP TABLE Ventas"));
  EXPECT_THROW((void)DocumentoAutorizadoSinGuardar(1, QStringLiteral("FCB"), 8), Excepcion);
}

TEST_F(UcaeRecuperar, PorWSMTXCA) {
  // The itemised service authorises a document; the same document is then taken back through its
  // query, its due date in the form a sale keeps.
  UsarWSMTXCA = true;
  TRenglonesFE renglones;
  TRenglonFE r(21, 100);
  r.PrecioU = 121;
  renglones.Agregar(r);
  TClienteFE cliente(QStringLiteral("20-12345678-6"), QString(), QStringLiteral("Responsable Inscripto"));
  TFEResult autorizado;
  SolicitarCAE(QStringLiteral("FCB"), renglones, cliente, 6, 1, 0, false, 0, Currency(), QString(), autorizado);
  ASSERT_TRUE(autorizado.Aprobado);
  ASSERT_EQ(autorizado.Numero, 1);
  Secreto(TokenFE());
  Secreto(SignFE());
  EXPECT_EQ(Afip->Peticiones(QStringLiteral("FECAESolicitar")), 0);

  EXPECT_TRUE(DocumentoAutorizadoSinGuardar(1, QStringLiteral("FCB"), 1));
  TDocumentoAutorizadoFE d;
  ASSERT_TRUE(RecuperarDocumentoAutorizado(1, QStringLiteral("FCB"), 1, d));
  EXPECT_EQ(Afip->Peticiones(QStringLiteral("FECompConsultar")), 0);
  EXPECT_TRUE(d.Resultado.Aprobado);
  EXPECT_EQ(d.Resultado.CAE, autorizado.CAE);
  EXPECT_EQ(d.Resultado.CAEFchVto, autorizado.CAEFchVto);
  EXPECT_EQ(d.Resultado.CAEFchVto.size(), 8);
  EXPECT_EQ(d.Resultado.Numero, 1);
  EXPECT_DOUBLE_EQ(d.Total, 121);
  EXPECT_EQ(d.DocTipo, 80);
  EXPECT_EQ(d.DocNro, 20123456786);
  ASSERT_TRUE(d.Procesado.isValid()) << d.FchProceso.toStdString();
  EXPECT_EQ(d.Procesado.toSecsSinceEpoch(), Ahora().toSecsSinceEpoch());
}
