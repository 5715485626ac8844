// WSFEv1: the service check, the last authorised number and the document query. Every element is
// qualified in the service's namespace; refusals of a business kind travel as Errors in the data.

#include "tools/afip-local/wsfev1.h"

namespace {

// Built once on first use and returned by reference; EspacioWsfev1 hands the same string to the
// other source files.
const QString& Espacio() {
  static const QString e = QString::fromLatin1(EspaciosAfip::Wsfe);
  return e;
}

// Being listed does not mean being implemented: a name such as FEParamGetTiposIva has no branch in
// Wsfev1 and ends in its closing Server fault.
const QStringList& OperacionesWsfev1() {
  static const QStringList o = {
      QStringLiteral("FECAESolicitar"),
      QStringLiteral("FECompTotXRequest"),
      QStringLiteral("FEDummy"),
      QStringLiteral("FECompUltimoAutorizado"),
      QStringLiteral("FECompConsultar"),
      QStringLiteral("FECAEARegInformativo"),
      QStringLiteral("FECAEASolicitar"),
      QStringLiteral("FECAEASinMovimientoConsultar"),
      QStringLiteral("FECAEASinMovimientoInformar"),
      QStringLiteral("FECAEAConsultar"),
      QStringLiteral("FEParamGetCotizacion"),
      QStringLiteral("FEParamGetTiposTributos"),
      QStringLiteral("FEParamGetTiposMonedas"),
      QStringLiteral("FEParamGetTiposIva"),
      QStringLiteral("FEParamGetTiposOpcional"),
      QStringLiteral("FEParamGetTiposConcepto"),
      QStringLiteral("FEParamGetPtosVenta"),
      QStringLiteral("FEParamGetTiposCbte"),
      QStringLiteral("FEParamGetCondicionIvaReceptor"),
      QStringLiteral("FEParamGetTiposDoc"),
      QStringLiteral("FEParamGetTiposPaises"),
      QStringLiteral("FEParamGetActividades"),
  };
  return o;
}

// The answer of an operation: its Response element holding its Result element.
QByteArray Respuesta(const QString& operacion, const std::function<void(QXmlStreamWriter&)>& resultado) {
  // The default namespace is declared on the Response element, so everything resultado writes
  // without a prefix is qualified in it. resultado must close each element it opens; otherwise the
  // two writeEndElement calls here would close its elements instead of Result and Response.
  return SobreSoap(QStringLiteral("soap"), [&](QXmlStreamWriter& x) {
    x.writeStartElement(operacion + QStringLiteral("Response"));
    x.writeDefaultNamespace(Espacio());
    x.writeStartElement(operacion + QStringLiteral("Result"));
    resultado(x);
    x.writeEndElement();
    x.writeEndElement();
  });
}

// To be called while the Result element is open, since Errors is one of its children and sits
// beside the data.
void EscribirErrores(QXmlStreamWriter& x, const TErrorAfip& e) {
  x.writeStartElement(QStringLiteral("Errors"));
  x.writeStartElement(QStringLiteral("Err"));
  x.writeTextElement(QStringLiteral("Code"), TextoEntero(e.Codigo));
  x.writeTextElement(QStringLiteral("Msg"), e.Mensaje);
  x.writeEndElement();
  x.writeEndElement();
}

// An empty value leaves the element out altogether, whereas writeTextElement alone would send an
// empty element.
void Opcional(QXmlStreamWriter& x, const QString& nombre, const QString& valor) {
  if (!valor.isEmpty()) x.writeTextElement(nombre, valor);
}

// The message is substituted last, so a "%1" inside it is not taken for a placeholder.
QString TextoErrores(const TErrorAfip& e) { return QStringLiteral("Errors %1 %2").arg(e.Codigo).arg(e.Mensaje); }

}  // namespace

TServicioAfip TAfipLocal::TEstado::ServicioWsfev1() {
  TServicioAfip s;
  s.Ruta = "/wsfev1/service.asmx";
  s.Espacio = Espacio();
  s.Prefijo = QStringLiteral("soap");
  s.AccionConOperacion = true;
  s.Operaciones = OperacionesWsfev1();
  // The reader's detail is wrapped in the service's own wording here, while the login service
  // passes it on unchanged.
  s.TextoLectura = [](const QString& detalle) {
    return QStringLiteral("Server was unable to read request. ---> ") + detalle;
  };
  s.TextoDesconocida = [](const TNodoXml& e) {
    return QStringLiteral("<%1 xmlns='%2'> was not expected.").arg(e.Nombre, e.Espacio);
  };
  s.Atender = [this](TPeticionAfip& p) { return Wsfev1(p); };
  s.AdmiteErrores = true;
  return s;
}

namespace {

// The ticket of Auth checked for WSFEv1: issued by the login service for "wsfe", unexpired, and
// for the CUIT the request represents. The error as the service reports it otherwise.
std::optional<TErrorAfip> ValidarAuth(TBaseAfip& bd, const TNodoXml* auth, qint64 ahoraMs, qint64& cuit) {
  // A missing Auth is a business error in the data, not a SOAP fault, and leaves cuit as the
  // caller set it.
  if (!auth) return TErrorAfip{600, QStringLiteral("ValidacionDeToken: No se informaron Token, Sign y Cuit (Auth)")};
  TLectorElementos a(*auth, Espacio());
  // Read as optional so that an absent Token or Sign reaches the 600 below. Cuit is required:
  // without it, or with text that is no integer, the reader raises the Client fault.
  const QString token = a.Texto(QStringLiteral("Token"), false);
  const QString sign = a.Texto(QStringLiteral("Sign"), false);
  // Written to the caller before the ticket is checked, so a value in cuit does not mean that the
  // check passed; only an empty result does.
  cuit = a.Entero(QStringLiteral("Cuit"));
  a.Fin();
  const auto ticket = bd.Ticket(token, sign);
  // An empty credential and an unknown pair get the same answer.
  if (token.isEmpty() || sign.isEmpty() || !ticket)
    return TErrorAfip{600, QStringLiteral("ValidacionDeToken: No validaron las firmas digitales")};
  // The checks that follow run in a fixed order and the first failure is reported: an expired
  // ticket issued for another service is reported as expired.
  if (ticket->Vence < ahoraMs) return TErrorAfip{600, QStringLiteral("ValidacionDeToken: El Token expiró")};
  if (ticket->Servicio != QLatin1String("wsfe"))
    return TErrorAfip{600,
                      QStringLiteral("ValidacionDeToken: El Token no fue emitido para el servicio wsfe sino para %1")
                          .arg(ticket->Servicio)};
  // Code 601 is kept for a good ticket used for another CUIT: one issued to 20111111112 with a
  // request for 30222222223 ends here.
  if (ticket->Cuit != cuit)
    return TErrorAfip{601, QStringLiteral("ValidacionDeToken: No aparecio CUIT en lista de relaciones: %1").arg(cuit)};
  return std::nullopt;
}

}  // namespace

// Each operation handled here reads its whole request up to Fin before any business check, so a
// request out of schema gives a Client fault even when its ticket is bad as well. Errors of
// business go into the data of a normal answer.
TRespuestaAfip TAfipLocal::TEstado::Wsfev1(TPeticionAfip& p) {
  const QString& op = p.Operacion;
  TLectorElementos l(*p.Elemento, Espacio());
  TRespuestaAfip r;

  if (op == QLatin1String("FEDummy")) {
    // FEDummy takes no Auth and no parameters; any child element raises the Client fault.
    l.Fin();
    QString app, db, auth;
    {
      // The lock covers only the copies. The answer is then written from them, so it shows one
      // consistent set of states without holding the lock meanwhile.
      std::lock_guard<std::mutex> g(Cerrojo);
      app = AppServer;
      db = DbServer;
      auth = AuthServer;
    }
    r.Sobre = Respuesta(op, [&](QXmlStreamWriter& x) {
      x.writeTextElement(QStringLiteral("AppServer"), app);
      x.writeTextElement(QStringLiteral("DbServer"), db);
      x.writeTextElement(QStringLiteral("AuthServer"), auth);
    });
    // The three values are substituted in a single pass, so a "%2" inside one of them would stay
    // as it is.
    r.Resultado = QStringLiteral("AppServer %1, DbServer %2, AuthServer %3").arg(app, db, auth);
    return r;
  }

  if (op == QLatin1String("FECompUltimoAutorizado")) {
    const TNodoXml* auth = l.Opcional(QStringLiteral("Auth"));
    const qint64 ptoVta = l.Entero(QStringLiteral("PtoVta"));
    const qint64 tipo = l.Entero(QStringLiteral("CbteTipo"));
    l.Fin();
    qint64 cuit = 0;
    // An error already present in the request takes precedence: Auth is then not validated and the
    // database is not asked.
    std::optional<TErrorAfip> error = p.ErroresPedidos;
    if (!error) error = ValidarAuth(*Bd, auth, AhoraMs(), cuit);
    // On error the answer still echoes PtoVta and CbteTipo, with CbteNro 0 next to Errors.
    const qint64 numero = error ? 0 : Bd->UltimoAutorizado(cuit, int(ptoVta), int(tipo));
    r.Sobre = Respuesta(op, [&](QXmlStreamWriter& x) {
      x.writeTextElement(QStringLiteral("PtoVta"), TextoEntero(ptoVta));
      x.writeTextElement(QStringLiteral("CbteTipo"), TextoEntero(tipo));
      x.writeTextElement(QStringLiteral("CbteNro"), TextoEntero(numero));
      if (error) EscribirErrores(x, *error);
    });
    r.Resultado = error ? TextoErrores(*error)
                        : QStringLiteral("PtoVta %1, CbteTipo %2: CbteNro %3").arg(ptoVta).arg(tipo).arg(numero);
    return r;
  }

  if (op == QLatin1String("FECompConsultar")) {
    const TNodoXml* auth = l.Opcional(QStringLiteral("Auth"));
    const TNodoXml& pedido = l.Requerido(QStringLiteral("FeCompConsReq"));
    l.Fin();
    // A second reader walks the inner element with its own position. The order here is CbteTipo,
    // CbteNro, PtoVta, unlike FECompUltimoAutorizado, where PtoVta comes first; swapping these
    // reads would refuse valid requests.
    TLectorElementos c(pedido, Espacio());
    const qint64 tipo = c.Entero(QStringLiteral("CbteTipo"));
    const qint64 numero = c.Entero(QStringLiteral("CbteNro"));
    const qint64 ptoVta = c.Entero(QStringLiteral("PtoVta"));
    c.Fin();
    qint64 cuit = 0;
    std::optional<TErrorAfip> error = p.ErroresPedidos;
    if (!error) error = ValidarAuth(*Bd, auth, AhoraMs(), cuit);
    // After the block below exactly one of comprobante and error is set, since a document not
    // found becomes error 602. The answer and the log line rely on that, and the log line reads
    // comprobante without testing it.
    std::optional<TComprobanteAfip> comprobante;
    if (!error) {
      comprobante = Bd->Comprobante(cuit, int(ptoVta), int(tipo), numero);
      if (!comprobante)
        error =
            TErrorAfip{602, QStringLiteral("No existen datos en nuestros registros para los parametros ingresados.")};
    }
    r.Sobre = Respuesta(op, [&](QXmlStreamWriter& x) {
      if (comprobante) {
        const TComprobanteAfip& k = *comprobante;
        x.writeStartElement(QStringLiteral("ResultGet"));
        x.writeTextElement(QStringLiteral("Concepto"), TextoEntero(k.Concepto));
        x.writeTextElement(QStringLiteral("DocTipo"), TextoEntero(k.DocTipo));
        x.writeTextElement(QStringLiteral("DocNro"), TextoEntero(k.DocNro));
        // A stored row is a single document, so both ends of the range are its number: document 57
        // answers CbteDesde 57 and CbteHasta 57.
        x.writeTextElement(QStringLiteral("CbteDesde"), TextoEntero(k.CbteNro));
        x.writeTextElement(QStringLiteral("CbteHasta"), TextoEntero(k.CbteNro));
        Opcional(x, QStringLiteral("CbteFch"), k.CbteFch);
        // The amounts go out as the stored text, with no conversion to a number that could change
        // their digits.
        x.writeTextElement(QStringLiteral("ImpTotal"), k.ImpTotal);
        x.writeTextElement(QStringLiteral("ImpTotConc"), k.ImpTotConc);
        x.writeTextElement(QStringLiteral("ImpNeto"), k.ImpNeto);
        x.writeTextElement(QStringLiteral("ImpOpEx"), k.ImpOpEx);
        x.writeTextElement(QStringLiteral("ImpTrib"), k.ImpTrib);
        x.writeTextElement(QStringLiteral("ImpIVA"), k.ImpIVA);
        Opcional(x, QStringLiteral("MonId"), k.MonId);
        Opcional(x, QStringLiteral("MonCotiz"), k.MonCotiz);
        Opcional(x, QStringLiteral("Resultado"), k.Resultado);
        Opcional(x, QStringLiteral("CodAutorizacion"), k.CodAutorizacion);
        Opcional(x, QStringLiteral("EmisionTipo"), k.EmisionTipo);
        Opcional(x, QStringLiteral("FchVto"), k.FchVto);
        Opcional(x, QStringLiteral("FchProceso"), k.FchProceso);
        x.writeTextElement(QStringLiteral("PtoVta"), TextoEntero(k.PtoVta));
        x.writeTextElement(QStringLiteral("CbteTipo"), TextoEntero(k.CbteTipo));
        x.writeEndElement();
      }
      if (error) EscribirErrores(x, *error);
    });
    r.Resultado = error ? TextoErrores(*error)
                        : QStringLiteral("PtoVta %1, CbteTipo %2, CbteNro %3: %4")
                              .arg(ptoVta)
                              .arg(tipo)
                              .arg(numero)
                              .arg(comprobante->Resultado);
    return r;
  }

  // Both handlers get the request itself; l has taken no child on this path, and its position is
  // its own, so they read from the start.
  if (op == QLatin1String("FECAESolicitar")) return FECAESolicitar(p);
  // The sixth letter separates the families: FECAEASolicitar and FECAEAConsultar match this
  // prefix, FECAESolicitar does not.
  if (op.startsWith(QLatin1String("FECAEA"))) return Wsfev1CAEA(p);

  // Reached by listed operations without a branch, such as FECompTotXRequest or the FEParamGet
  // ones.
  throw TFallaSoap{QStringLiteral("soap:Server"), QStringLiteral("afip-local todavía no atiende %1").arg(op), {}};
}

// The functions in the unnamed namespace are visible only in this source file. From here on, thin
// wrappers give them external names, so the operations in other files share one implementation.
const QString& EspacioWsfev1() { return Espacio(); }

QByteArray RespuestaWsfev1(const QString& operacion, const std::function<void(QXmlStreamWriter&)>& resultado) {
  return Respuesta(operacion, resultado);
}

void EscribirErroresWsfev1(QXmlStreamWriter& x, const TErrorAfip& error) { EscribirErrores(x, error); }

QString TextoErroresWsfev1(const TErrorAfip& error) { return TextoErrores(error); }

std::optional<TErrorAfip> ValidarAuthWsfev1(TBaseAfip& bd, const TNodoXml* auth, qint64 ahoraMs, qint64& cuit) {
  return ValidarAuth(bd, auth, ahoraMs, cuit);
}
