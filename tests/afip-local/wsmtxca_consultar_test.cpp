// WSMTXCA's consultarComprobante on the fake, posted by hand as the hand-written client frames its
// envelopes (empty SOAPAction) and as the binding does (namespace + operation): a stored document
// in the schema's forms, a document it does not hold, a ticket of another service.
#include "tests/afip-local/afip_local_prueba.h"

namespace {

// The final slash matters: the action is made by appending the operation's name directly to this
// string.
const char* const kMtxca = "http://impl.service.wsmtxca.afip.gov.ar/service/";
const char* const kRutaMtxca = "/wsmtxca/services/MTXCAService";

class AfipLocalMtxcaConsultar : public AfipLocalPrueba {
protected:
  // The default action is two quote characters, so the header is sent with an empty quoted value
  // rather than left out. The CUIT and point of sale 1 are fixed in the envelope; a stored
  // document must match them to be found.
  TRespuestaHttp Consultar(const afip_prueba::TTicketPrueba& t, int tipo, qint64 numero,
                           const QByteArray& accion = "\"\"") {
    // Only the outer element carries the ws prefix, and everything inside is unqualified. WSFEv1
    // is the opposite and refuses unqualified elements, so envelopes can't be copied from one
    // service to the other.
    const QString cuerpo =
        QStringLiteral(
            "<ws:consultarComprobanteRequest xmlns:ws=\"%1\"><authRequest><token>%2</token><sign>%3</sign>"
            "<cuitRepresentada>30712345671</cuitRepresentada></authRequest><consultaComprobanteRequest>"
            "<codigoTipoComprobante>%4</codigoTipoComprobante><numeroPuntoVenta>1</numeroPuntoVenta>"
            "<numeroComprobante>%5</numeroComprobante></consultaComprobanteRequest>"
            "</ws:consultarComprobanteRequest>")
            .arg(QLatin1String(kMtxca), t.Token, t.Sign)
            .arg(tipo)
            .arg(numero);
    return Enviar(kRutaMtxca, afip_prueba::Sobre(cuerpo), accion);
  }
  // The caller supplies the document that the answer is parsed into, so it stays alive while the
  // returned element is in use. The result is null when the answer holds no such element, as with
  // a fault.
  static QDomElement Respuesta(const TRespuestaHttp& r, QDomDocument& doc) {
    return afip_prueba::Buscar(Cuerpo(r, doc), QStringLiteral("consultarComprobanteResponse"), QLatin1String(kMtxca));
  }
};

}  // namespace

TEST_F(AfipLocalMtxcaConsultar, UnComprobanteGuardadoEnLasFormasDelEsquema) {
  (*afip)->AgregarComprobante(ComprobanteAutorizadoPrueba(6, 8));
  const afip_prueba::TTicketPrueba t = Ingresar(QStringLiteral("wsmtxca"));
  // The same query is sent with each of the two actions, the empty one and the full one, and must
  // give the same answer.
  for (const QByteArray& accion : {QByteArray("\"\""), "\"" + QByteArray(kMtxca) + "consultarComprobante\""}) {
    SCOPED_TRACE(accion.constData());
    const TRespuestaHttp r = Consultar(t, 6, 8, accion);
    ASSERT_EQ(r.Codigo, 200) << r.Cuerpo.toStdString();
    QDomDocument doc;
    const QDomElement respuesta = Respuesta(r, doc);
    ASSERT_FALSE(respuesta.isNull()) << r.Cuerpo.toStdString();
    const QDomElement c = respuesta.firstChildElement(QStringLiteral("comprobante"));
    ASSERT_FALSE(c.isNull());
    EXPECT_EQ(c.namespaceURI(), QString());  // only the body element is qualified
    // Dates are expected with hyphens, and the generation time with its offset from UTC, unlike
    // the plain 20240314 form that WSFEv1 returns.
    const struct {
      const char* elemento;
      const char* texto;
    } esperados[] = {{"codigoTipoComprobante", "6"},
                     {"numeroPuntoVenta", "1"},
                     {"numeroComprobante", "8"},
                     {"fechaEmision", "2024-05-10"},
                     {"codigoTipoAutorizacion", "A"},
                     {"codigoAutorizacion", "74123456789012"},
                     {"fechaVencimiento", "2024-05-20"},
                     {"codigoTipoDocumento", "96"},
                     {"numeroDocumento", "30111222"},
                     {"importeGravado", "1000.41"},
                     {"importeSubtotal", "1000.41"},
                     {"importeTotal", "1210.50"},
                     {"codigoMoneda", "PES"},
                     {"codigoConcepto", "1"},
                     {"fechaHoraGen", "2024-05-10T10:15:30-03:00"}};
    for (const auto& e : esperados)
      EXPECT_EQ(afip_prueba::TextoDe(c, QLatin1String(e.elemento)), e.texto) << e.elemento;
    EXPECT_FALSE(c.firstChildElement(QStringLiteral("arrayItems")).isNull());
    // A found document comes with no error list at all, not with an empty one, so a client may go
    // by its presence.
    EXPECT_TRUE(respuesta.firstChildElement(QStringLiteral("arrayErrores")).isNull());
  }
  // Both requests are counted under the operation's name, the one with the empty action included.
  EXPECT_EQ((*afip)->Peticiones(QStringLiteral("consultarComprobante")), 2);
}

TEST_F(AfipLocalMtxcaConsultar, SinComprobanteOConOtroTicketSoloErrores) {
  (*afip)->AgregarComprobante(ComprobanteAutorizadoPrueba(6, 8));
  const afip_prueba::TTicketPrueba mtxca = Ingresar(QStringLiteral("wsmtxca"));
  const afip_prueba::TTicketPrueba wsfe = Ingresar(QStringLiteral("wsfe"));
  struct Caso {
    const char* nombre;
    // A reference, so the tickets must outlive the table. Both are locals of the test declared
    // before it.
    const afip_prueba::TTicketPrueba& ticket;
    int tipo;
    qint64 numero;
    const char* codigo;
  };
  // Each row differs in one thing from a query that would find the stored document, type 6 number
  // 8. A document that isn't there gives 602, and a ticket of another service gives 102 even
  // though the document exists.
  const Caso casos[] = {
      {"otro número", mtxca, 6, 9, "602"},
      {"otro tipo", mtxca, 1, 8, "602"},
      {"un ticket de wsfe", wsfe, 6, 8, "102"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const TRespuestaHttp r = Consultar(c.ticket, c.tipo, c.numero);
    // These refusals are ordinary answers with HTTP 200. Only the mismatched action at the end of
    // the test gives a 500.
    ASSERT_EQ(r.Codigo, 200) << r.Cuerpo.toStdString();
    QDomDocument doc;
    const QDomElement respuesta = Respuesta(r, doc);
    EXPECT_TRUE(respuesta.firstChildElement(QStringLiteral("comprobante")).isNull());
    const QDomElement errores = respuesta.firstChildElement(QStringLiteral("arrayErrores"));
    EXPECT_EQ(afip_prueba::TextoDe(errores, QStringLiteral("codigo")), c.codigo) << r.Cuerpo.toStdString();
  }
  // The action of another operation is refused before the body is answered.
  const TRespuestaHttp r = Consultar(mtxca, 6, 8, "\"" + QByteArray(kMtxca) + "autorizarComprobante\"");
  // The ticket and the document are both good here, so the fault can only be due to the action.
  EXPECT_EQ(r.Codigo, 500);
  EXPECT_EQ(CodigoFalla(r), "soap:Client");
}
