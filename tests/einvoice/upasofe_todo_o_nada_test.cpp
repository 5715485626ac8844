// Nothing half-stored at an e-invoice point of sale: the fake authority loses its n-th answer,
// then the database fails its n-th write, for every n a charge reaches. After each charge (and
// the operator's retry of a sale left on screen) the sale is absent or stored whole, with a
// 14-digit CAE, under the CAEA or as "PSP"; a stored FCB never lacks its CAE; the fake never
// issued two documents for one sale; the printing flag is clear.
#include "tests/support/cobro_fe_prueba.h"

#include "data/globales_impresion.h"

#include <QRegularExpression>

namespace {

class TodoONadaFE : public EntornoCobroFE {
protected:
  // One new sale of one line, paid in cash.
  void NuevaVenta() {
    venta->Reiniciar();
    AgregarRenglon(QStringLiteral("100"));
    pagos.clear();
    Pago(MedioPago::Efectivo, venta->TotalVenta.Abs().ADouble());
  }
  // Every run logs in afresh, so the login's request is one of those that may be lost.
  void SesionNueva() {
    afip->Afip().VencerTickets();
    reloj->Avanzar(1000);
    LimpiarTokenSignAFIP();
    OlvidarTicketsAFIP();
  }

  // The highest rowid of Ventas: the sales stored from now on are above it.
  qlonglong UltimaFila() { return Valor(QStringLiteral("SELECT coalesce(max(rowid), 0) FROM Ventas")).toLongLong(); }

  // The checks after one sale's charge: the sales stored above the row Desde, the fake's
  // documents before it.
  void ComprobarEntero(qlonglong Desde, int DocumentosAntes) {
    static const QRegularExpression catorce(QStringLiteral("^[0-9]{14}$"));
    static const QRegularExpression ocho(QStringLiteral("^[0-9]{8}$"));
    const QList<QVariantMap> filas = Filas(
        QStringLiteral("SELECT id, idtipodoc, cae, caefchvto, idpvcaea FROM Ventas WHERE rowid > %1").arg(Desde));
    EXPECT_LE(filas.size(), 1);
    for (const QVariantMap& v : filas) {
      const QString id = QuotedStr(v.value("id").toString());
      SCOPED_TRACE(v.value("idtipodoc").toString().toStdString() + " " + v.value("id").toString().toStdString());
      EXPECT_EQ(Contar(QStringLiteral("Ventasitems"), QStringLiteral("idventa=") + id), 1);
      EXPECT_GE(Contar(QStringLiteral("Movcaja"), QStringLiteral("idventa=") + id), 1);
      const QString tipo = v.value("idtipodoc").toString();
      if (tipo == QLatin1String("PSP")) continue;
      EXPECT_EQ(tipo, QStringLiteral("FCB"));
      EXPECT_TRUE(catorce.match(v.value("cae").toString()).hasMatch()) << v.value("cae").toString().toStdString();
      EXPECT_TRUE(ocho.match(v.value("caefchvto").toString()).hasMatch());
      if (v.value("idpvcaea").toInt() == 0) {
        // Its CAE is the fake's, for its number.
        const auto filas = BaseAfip().Consultar(QStringLiteral("SELECT count(*) FROM comprobantes WHERE codautorizacion = ?"),
                                                {v.value("cae").toString()});
        EXPECT_EQ(filas.empty() ? 0 : filas[0][0].toInt(), 1);
      }
    }
    EXPECT_LE(DocumentosEnAfip(), DocumentosAntes + 1);
    EXPECT_FALSE(ImpresionEnCurso);
  }
};

TEST_F(TodoONadaFE, LaRespuestaNPerdidaNoDejaNadaAMedias) {
  // The question answered No and Yes in turn: absent, or stored as "PSP".
  bool si = false;
  respuesta = [&si](const TSolicitudMensaje& s) {
    return s.Texto.endsWith(QStringLiteral("¿Desea guardar la venta como PSP?")) ? (si ? TBoton::Si : TBoton::No)
                                                                                 : TBoton::Ok;
  };
  // The requests of a charge that loses nothing: a lost answer changes the road after it, so
  // every request of that road is lost in some run.
  NuevaVenta();
  SesionNueva();
  const int antesLimpio = PeticionesAfip();
  ASSERT_TRUE(Cobrar());
  const int limpio = PeticionesAfip() - antesLimpio;
  ASSERT_GE(limpio, 4);  // the login, FEDummy, the last number, the request
  for (int n = 1; n <= limpio + 1; ++n) {
    SCOPED_TRACE("respuesta perdida " + std::to_string(n));
    si = n % 2 == 0;
    mensajes.clear();
    NuevaVenta();
    const qlonglong desde = UltimaFila();
    SesionNueva();
    const int antes = DocumentosEnAfip();
    afip->Afip().PerderRespuesta(n);
    const bool primero = Cobrar();
    afip->Afip().PerderRespuesta(0);
    if (!primero) (void)Cobrar();
    ComprobarEntero(desde, antes);
  }
}

TEST_F(TodoONadaFE, LaEscrituraNFallidaNoDejaNadaAMedias) {
  respuesta = [](const TSolicitudMensaje&) { return TBoton::No; };
  for (int n = 1;; ++n) {
    SCOPED_TRACE("escritura fallida " + std::to_string(n));
    mensajes.clear();
    NuevaVenta();
    const qlonglong desde = UltimaFila();
    const int antes = DocumentosEnAfip();
    PruebasSQL::ArmarFalloEscritura(n);
    const bool primero = Cobrar();
    const int escrituras = PruebasSQL::EscriturasContadas();
    PruebasSQL::DesarmarFalloEscritura();
    if (!primero) (void)Cobrar();
    ComprobarEntero(desde, antes);
    // The retry stored the sale: the one document the fake issued for it.
    EXPECT_EQ(UltimaFila() - desde, 1);
    EXPECT_EQ(DocumentosEnAfip(), antes + 1);
    if (escrituras < n) break;
    ASSERT_LT(n, 200) << "the charge never ends its writes";
  }
}

}  // namespace
