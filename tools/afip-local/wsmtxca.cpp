// WSMTXCA: the service's frame and the dispatch of its operations by name. The operations
// themselves are in wsmtxca_*.cpp.

#include "tools/afip-local/wsmtxca.h"

namespace {

const QString& Espacio() {
  static const QString e = QString::fromLatin1(EspaciosAfip::Mtxca);
  return e;
}

const QString kSufijoPeticion = QStringLiteral("Request");

// The operation a body element asks for: "autorizarComprobanteRequest" is autorizarComprobante.
// An element without the suffix names no operation.
QString OperacionDeElemento(const QString& elemento) {
  // "consultarComprobanteRequest" has 27 characters and the suffix 7, so the first 20 remain:
  // "consultarComprobante".
  return elemento.endsWith(kSufijoPeticion) ? elemento.left(elemento.size() - kSufijoPeticion.size()) : QString();
}

}  // namespace

// The one list of operations: ServicioMTXCA announces the names in it and Mtxca calls the
// functions in it, so a new operation needs only a row here and its function.
const std::vector<TOperacionMTXCA>& OperacionesMTXCA() {
  static const std::vector<TOperacionMTXCA> o = {
      {"autorizarComprobante", &MtxcaAutorizarComprobante},
      {"consultarUltimoComprobanteAutorizado", &MtxcaConsultarUltimoComprobanteAutorizado},
      {"consultarComprobante", &MtxcaConsultarComprobante},
  };
  return o;
}

TServicioAfip TAfipLocal::TEstado::ServicioMTXCA() {
  TServicioAfip s;
  s.Ruta = "/wsmtxca/services/MTXCAService";
  s.Espacio = Espacio();
  s.Prefijo = QStringLiteral("soap");
  s.AccionVaciaUOperacion = true;
  s.OperacionDeElemento = &OperacionDeElemento;
  for (const TOperacionMTXCA& op : OperacionesMTXCA()) s.Operaciones << QString::fromLatin1(op.Nombre);
  s.TextoLectura = [](const QString& detalle) { return QStringLiteral("Unmarshalling Error: ") + detalle; };
  s.TextoDesconocida = [](const TNodoXml& e) {
    return QStringLiteral("Unexpected wrapper element %1 found.").arg(e.NombreCompleto());
  };
  // The lambda holds a bare this, so the returned service must not be used after this TEstado is
  // gone.
  s.Atender = [this](TPeticionAfip& p) { return Mtxca(p); };
  // ResponderErrores: the errors asked for join the answer's arrayErrores.
  s.AdmiteErrores = true;
  return s;
}

TRespuestaAfip TAfipLocal::TEstado::Mtxca(TPeticionAfip& p) {
  for (const TOperacionMTXCA& op : OperacionesMTXCA())
    if (p.Operacion == QLatin1String(op.Nombre)) return op.Atender(*this, p);
  // Reached only by a name that has no row in OperacionesMTXCA.
  throw TFallaSoap{
      QStringLiteral("soap:Server"), QStringLiteral("afip-local todavía no atiende %1").arg(p.Operacion), {}};
}

QByteArray RespuestaMTXCA(const QString& operacion, const std::function<void(QXmlStreamWriter&)>& contenido) {
  return SobreSoap(QStringLiteral("soap"), [&](QXmlStreamWriter& x) {
    // Declared before the element is started so that the writer uses the prefix ns2 for it, as in
    // ns2:consultarComprobanteResponse, and doesn't make one up.
    x.writeNamespace(Espacio(), QStringLiteral("ns2"));
    x.writeStartElement(Espacio(), operacion + QStringLiteral("Response"));
    // contenido writes inside the response element and must close whatever it opens, or the end
    // tag that follows would close the wrong element.
    contenido(x);
    x.writeEndElement();
  });
}

void EscribirCodigosDescripcionMTXCA(QXmlStreamWriter& x, const QString& arreglo,
                                     const QList<TCodigoDescripcionMTXCA>& items) {
  if (items.isEmpty()) return;
  x.writeStartElement(arreglo);
  for (const TCodigoDescripcionMTXCA& i : items) {
    x.writeStartElement(QStringLiteral("codigoDescripcion"));
    x.writeTextElement(QStringLiteral("codigo"), TextoEntero(i.Codigo));
    x.writeTextElement(QStringLiteral("descripcion"), i.Descripcion);
    x.writeEndElement();
  }
  x.writeEndElement();
}

// Returns the first failure, in the order ticket, expiry, service and CUIT. cuit is filled from
// the request before any of these checks, so it has a value on failure too, and only a nullopt
// result means the ticket covers it.
std::optional<TCodigoDescripcionMTXCA> ValidarAuthMTXCA(TAfipLocal::TEstado& estado, const TNodoXml& authRequest,
                                                        qint64& cuit) {
  TLectorElementos a(authRequest, QString());
  const QString token = a.Texto(QStringLiteral("token"));
  const QString sign = a.Texto(QStringLiteral("sign"));
  cuit = a.Entero(QStringLiteral("cuitRepresentada"));
  a.Fin();
  const auto ticket = estado.Bd->Ticket(token, sign);
  // This has to be the first check, since the later ones dereference ticket.
  if (token.isEmpty() || sign.isEmpty() || !ticket)
    return TCodigoDescripcionMTXCA{100, QStringLiteral("El token o la firma informados no son válidos.")};
  // A ticket that expires at this very millisecond already counts as expired.
  if (ticket->Vence <= TAfipLocal::TEstado::AhoraMs())
    return TCodigoDescripcionMTXCA{101, QStringLiteral("El token informado ha expirado.")};
  if (ticket->Servicio != QLatin1String("wsmtxca"))
    return TCodigoDescripcionMTXCA{
        102, QStringLiteral("El token no fue emitido para el servicio wsmtxca sino para %1.").arg(ticket->Servicio)};
  if (ticket->Cuit != cuit)
    return TCodigoDescripcionMTXCA{103,
                                   QStringLiteral("La CUIT representada %1 no está incluida en el token.").arg(cuit)};
  return std::nullopt;
}

QString TextoErroresMTXCA(const QList<TCodigoDescripcionMTXCA>& errores) {
  QStringList partes;
  // The description is substituted last, so a % sign inside it isn't taken for a placeholder.
  for (const TCodigoDescripcionMTXCA& e : errores) partes << QStringLiteral("%1 %2").arg(e.Codigo).arg(e.Descripcion);
  return QStringLiteral("Errores ") + partes.join(QStringLiteral("; "));
}

// Shared course of the queries: the whole request is read first, so a malformed one faults before
// the ticket is looked at. consultar runs only once the ticket is accepted, and fills q with its
// data or its errors.
TConsultaMTXCA AtenderConsultaMTXCA(TAfipLocal::TEstado& estado, const TPeticionAfip& peticion, const QString& consulta,
                                    bool conNumero, const std::function<void(TConsultaMTXCA&)>& consultar) {
  TLectorElementos l(*peticion.Elemento, QString());
  const TNodoXml& auth = l.Requerido(QStringLiteral("authRequest"));
  const TNodoXml& pedido = l.Requerido(consulta);
  l.Fin();
  TConsultaMTXCA q;
  TLectorElementos c(pedido, QString());
  q.Tipo = c.Entero(QStringLiteral("codigoTipoComprobante"));
  q.PtoVta = c.Entero(QStringLiteral("numeroPuntoVenta"));
  // Without conNumero the field isn't looked for and q.Numero keeps its initial value.
  if (conNumero) q.Numero = c.Entero(QStringLiteral("numeroComprobante"));
  c.Fin();

  if (const auto error = ValidarAuthMTXCA(estado, auth, q.Cuit)) q.Errores << *error;
  else consultar(q);
  // Added after the query and not in place of it: the answer can carry both the data found and the
  // error asked for, whereas in WSFEv1's CAE and CAEA operations such an error stops the request.
  if (peticion.ErroresPedidos)
    q.Errores << TCodigoDescripcionMTXCA{peticion.ErroresPedidos->Codigo, peticion.ErroresPedidos->Mensaje};
  return q;
}
