// The stand-in second-generation Hasar printer: its vocabulary, the members of each command and
// its document model.
#include "tools/impresora-fiscal-local/http_hasar.h"

#include "platform/json.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// The printer's vocabulary, written from its protocol independently of the program's client, so a
// word the client spells otherwise is refused here.
const QStringList kComprobantes{
    "NoDocumento", "FacturaA", "NotaDeDebitoA", "NotaDeCreditoA", "ReciboA", "FacturaB", "NotaDeDebitoB",
    "NotaDeCreditoB", "ReciboB", "FacturaC", "NotaDeDebitoC", "NotaDeCreditoC", "ReciboC", "FacturaM",
    "NotaDeDebitoM", "NotaDeCreditoM", "ReciboM", "InformeDiarioDeCierre", "TiqueFacturaA", "TiqueFacturaB",
    "Tique", "RemitoR", "TiqueNotaCredito", "TiqueFacturaC", "TiqueNotaCreditoA", "TiqueNotaCreditoB",
    "TiqueNotaCreditoC", "TiqueNotaDebitoA", "TiqueNotaDebitoB", "TiqueNotaDebitoC", "TiqueFacturaM",
    "TiqueNotaCreditoM", "TiqueNotaDebitoM", "RemitoX", "ReciboX", "PresupuestoX", "InformeDeAuditoria",
    "ComprobanteDonacion", "Generico", "MensajeCF", "EstadisticaDeVentaHorariaYPorRubro", "DetalleDeVentas",
    "CambioFechaHora", "CambioCategorizacionIVA", "CambioInscripcionIngBrutos", "PruebaPerifericos"};
// Words are compared exactly, case included, so a new unit has to be added here with the spelling
// it has on the wire before ImprimirItem will take it.
const QStringList kUnidades{
    "SinDescripcion", "Kilo", "Metro", "MetroCuadrado", "MetroCubico", "Litro", "KWH", "Unidad", "Par",
    "Docena", "Quilate", "Millar", "MegaUInterActAntib", "UnidadInternaActInmung", "Gramo", "Milimetro",
    "MilimetroCubico", "Kilometro", "Hectolitro", "MegaUnidadIntActInmung", "Centimetro", "KilogramoActivo",
    "GramoActivo", "GramoBase", "UIACTHOR", "JuegoPaqueteMazoNaipes", "MUIACTHOR", "CentimetroCubico",
    "UIACTANT", "Tonelada", "DecametroCubico", "HectometroCubico", "KilometroCubico", "Microgramo", "Nanogramo",
    "Picogramo", "MUIACTANT", "UIACTIG", "Miligramo", "Mililitro", "Curie", "Milicurie", "Microcurie",
    "UInterActHormonal", "MegaUInterActHor", "KilogramoBase", "Gruesa", "MUIACTIG", "KilogramoBruto", "Pack",
    "Horma", "Donacion", "Ajustes", "Anulacion", "SenasAnticipos", "OtrasUnidades", "Bonificacion"};
const QStringList kPagos{
    "Cambio", "CartaDeCreditoDocumentario", "CartaDeCreditoSimple", "Cheque", "ChequeCancelatorios",
    "CreditoDocumentario", "CuentaCorriente", "Deposito", "Efectivo", "EndosoDeCheque", "FacturaDeCredito",
    "GarantiaBancaria", "Giro", "LetraDeCambio", "MedioDePagoDeComercioExterior", "OrdenDePagoDocumentaria",
    "OrdenDePagoSimple", "PagoContraReembolso", "RemesaDocumentaria", "RemesaSimple", "TarjetaDeCredito",
    "TarjetaDeDebito", "Ticket", "TransferenciaBancaria", "TransferenciaNoBancaria", "OtrosMediosPago"};
const QStringList kCondicionesIVA{"NoGravado", "Exento", "Gravado"};
const QStringList kModosMonto{"ModoSumaMonto", "ModoRestaMonto"};
const QStringList kImpuestosInternos{"IIVariableKIVA", "IIVariablePorcentual", "IIFijoKIVA", "IIFijoMonto"};
const QStringList kModosDisplay{"DisplayNo", "DisplaySi", "DisplayRep"};
const QStringList kModosPrecio{"ModoPrecioBase", "ModoPrecioTotal"};
const QStringList kModosPago{"Pagar", "Anular"};
const QStringList kReportes{"ReporteX", "ReporteZ"};
const QStringList kResponsabilidades{"ResponsableInscripto", "ResponsableExento", "NoResponsable",
                                     "ConsumidorFinal", "NoCategorizado", "Monotributo",
                                     "MonotributoSocial", "Eventual", "EventualSocial"};
const QStringList kDocumentosCliente{"TipoCUIT", "TipoCUIL", "TipoLE", "TipoLC",
                                     "TipoDNI", "TipoPasaporte", "TipoCI", "TipoNinguno"};

// How a value travels in the JSON. Decimal and TextoByte are numbers sent as strings, while Entero
// and Byte must be real JSON numbers; TextoByte and Byte share the range 0 to 255.
enum class TForma { Texto, Palabra, Decimal, Entero, Byte, TextoByte };

// One entry of a command's member table. Nombre and Palabras are borrowed pointers, to string
// literals and to the lists above, so nothing is freed and whatever they point to must outlive the
// table.
struct TMiembro {
  const char* Nombre;
  TForma Forma;
  const QStringList* Palabras = nullptr;  // a word's vocabulary
  int Decimales = 0;                      // a decimal's count of decimals
  bool Opcional = false;
};

TMiembro Texto(const char* n, bool opcional = false) { return {n, TForma::Texto, nullptr, 0, opcional}; }
// Keeps the address of p, so it must be given one of the named lists above; a temporary list would
// leave the table with a dangling pointer.
TMiembro Palabra(const char* n, const QStringList& p) { return {n, TForma::Palabra, &p, 0, false}; }
// d is the exact count of decimals, not a maximum: Decimal("Cantidad", 9) takes "1.000000000" and
// refuses "1.0".
TMiembro Decimal(const char* n, int d) { return {n, TForma::Decimal, nullptr, d, false}; }
TMiembro Entero(const char* n) { return {n, TForma::Entero}; }

// The members each command takes; a command with none takes an empty object.
const QMap<QString, QList<TMiembro>>& Comandos() {
  // Built on the first call and shared from then on. Member names are matched with their case, and
  // the table spells Mododisplay for items, discounts and payments but ModoDisplay for
  // ImprimirTextoGenerico, so making them alike would change which requests are accepted.
  static const QMap<QString, QList<TMiembro>> comandos{
      {"ConsultarEstado", {}},
      {"ConsultarEstadoEspera", {}},
      {"AbrirCajonDinero", {}},
      {"Cancelar", {}},
      {"AbrirDocumento", {Palabra("CodigoComprobante", kComprobantes)}},
      {"ImprimirItem",
       {Texto("Descripcion"), Decimal("Cantidad", 9), Decimal("PrecioUnitario", 4),
        Palabra("CondicionIVA", kCondicionesIVA), Decimal("AlicuotaIVA", 2), Palabra("OperacionMonto", kModosMonto),
        Palabra("TipoImpuestoInterno", kImpuestosInternos), Decimal("MagnitudImpuestoInterno", 2),
        Palabra("Mododisplay", kModosDisplay), Palabra("ModoBaseTotal", kModosPrecio), Entero("UnidadReferencia"),
        Texto("CodigoProducto", true), Texto("CodigoInterno"), Palabra("UnidadMedida", kUnidades)}},
      {"ImprimirDescuentoItem",
       {Texto("Descripcion"), Decimal("Monto", 2), Palabra("Mododisplay", kModosDisplay),
        Palabra("ModoBaseTotal", kModosPrecio)}},
      {"ImprimirPago",
       {Texto("Descripcion"), Decimal("Monto", 2), Palabra("Operacion", kModosPago),
        Palabra("Mododisplay", kModosDisplay), Texto("DescripcionAdicional"), Palabra("CodigoFormaPago", kPagos),
        {"Cuotas", TForma::TextoByte}, Texto("Cupones"), Texto("Referencia")}},
      {"CerrarDocumento", {{"Copias", TForma::Byte}, Texto("DireccionEMail")}},
      {"CerrarJornadaFiscal", {Palabra("Reporte", kReportes)}},
      {"ImprimirTextoGenerico", {Texto("Texto"), Palabra("ModoDisplay", kModosDisplay)}},
      {"CargarDatosCliente",
       {Texto("RazonSocial"), Texto("NumeroDocumento"), Palabra("ResponsabilidadIVA", kResponsabilidades),
        Palabra("TipoDocumento", kDocumentosCliente), Texto("Domicilio"), Texto("DatosAdicionales1"),
        Texto("DatosAdicionales2"), Texto("DatosAdicionales3")}},
      {"CopiarComprobante", {Palabra("CodigoComprobante", kComprobantes), Entero("NumeroComprobante")}},
      {"ConfigurarZona",
       {Entero("NumeroLinea"), Texto("Atributos", true), Texto("Descripcion", true), Texto("Estacion"),
        Texto("IdentificadorZona")}},
  };
  return comandos;
}

// Checks one member's value; its text (a number's digits) goes into Texto.
bool MiembroValido(const TMiembro& m, const TJsonValor& v, QString& Texto) {
  // Each branch tests the JSON type before it calls the matching getter. Texto may already hold
  // the value when the answer is false, so callers use it only after a true result.
  switch (m.Forma) {
    case TForma::Texto:
      if (!v.IsString()) return false;
      Texto = QString::fromUtf8(v.GetString(), int(v.GetStringLength()));
      return true;
    case TForma::Palabra:
      if (!v.IsString()) return false;
      Texto = QString::fromUtf8(v.GetString(), int(v.GetStringLength()));
      return m.Palabras->contains(Texto);
    case TForma::Decimal: {
      if (!v.IsString()) return false;
      Texto = QString::fromUtf8(v.GetString(), int(v.GetStringLength()));
      // With Decimales 2 the pattern takes "10.50" and "-3.00" but refuses "10.5", ".50" and
      // "+1.00".
      const QRegularExpression forma(QStringLiteral("^-?[0-9]+\\.[0-9]{%1}$").arg(m.Decimales));
      return forma.match(Texto).hasMatch();
    }
    case TForma::Entero:
    case TForma::Byte:
      if (!v.IsInt64()) return false;
      Texto = QString::number(v.GetInt64());
      // Entero takes the whole 64-bit range, negatives included; only Byte is bounded here.
      return m.Forma == TForma::Entero || (v.GetInt64() >= 0 && v.GetInt64() <= 255);
    case TForma::TextoByte: {
      if (!v.IsString()) return false;
      Texto = QString::fromUtf8(v.GetString(), int(v.GetStringLength()));
      // Takes "0" and "12", refuses an empty string and "012". Three digits at most means toInt
      // cannot overflow, and the comparison with 255 then refuses "256" to "999".
      static const QRegularExpression digitos(QStringLiteral("^(0|[1-9][0-9]{0,2})$"));
      return digitos.match(Texto).hasMatch() && Texto.toInt() <= 255;
    }
  }
  return false;
}

// Tells a document's letter from the end of its word, "TiqueFacturaA" giving 'A'. The prefix test
// is needed because other words of the vocabulary, such as "CambioCategorizacionIVA", end in the
// same capital.
bool DeLetra(const QString& Tipo, QChar Letra) {
  return (Tipo.startsWith("Factura") || Tipo.startsWith("NotaDe") || Tipo.startsWith("Recibo") ||
          Tipo.startsWith("Tique")) &&
         Tipo.endsWith(Letra);
}

// Narrower than kComprobantes: "NoDocumento" or "CambioFechaHora" passes the vocabulary check, yet
// AbrirDocumento fails on it with ErrorEjecucion rather than ErrorParametro.
bool Abrible(const QString& Tipo) {
  static const QStringList prefijos{"Factura", "NotaDe", "Recibo", "Tique", "Remito", "Presupuesto", "Generico",
                                    "ComprobanteDonacion"};
  for (const QString& p : prefijos)
    if (Tipo.startsWith(p)) return true;
  return false;
}

// Decides whether an open document is reported as DocumentoFiscalAbierto and whether its type can
// be copied. "RemitoR" and "Generico", for instance, can be opened but are not fiscal.
bool EsFiscal(const QString& Tipo) {
  return Tipo.startsWith("Factura") || Tipo.startsWith("NotaDe") || Tipo.startsWith("Recibo") ||
         Tipo.startsWith("Tique");
}

double Numero(const QString& t) { return t.toDouble(); }

}  // namespace

// The handler given to the server captures this, so the object must stay at the same address for
// as long as the server can call it.
TImpresoraHasarHttp::TImpresoraHasarHttp(TOpcionesHasarHttp Opciones)
    : m_servidor(TOpcionesServidorHttp{QStringLiteral("hasar"), Opciones.Puerto, Opciones.ArchivoDiario,
                                       std::move(Opciones.AlAnotar),
                                       [this](const TPeticionImpresoraHttp& p) { return Responder(p); }}) {}

// The server is stopped in the destructor's body, while the mutex and the model its handler uses
// still exist.
TImpresoraHasarHttp::~TImpresoraHasarHttp() { m_servidor.Detener(); }

// Arms the next accepted command to be answered as busy. Veces counts every busy answer, the
// command's own included: with 3, the command and two polls get busy and the third poll gets the
// result. A negative value stays busy without end, 0 disarms, and a new call replaces what was
// armed but not yet used.
void TImpresoraHasarHttp::Ocupar(int Veces) {
  std::lock_guard<std::mutex> bloqueo(m_mutex);
  m_ocupar = Veces;
  m_ocuparEn.clear();
}

// As Ocupar, but other commands are served normally and leave it armed until Comando arrives and
// passes the parameter checks. An empty name means whichever command comes next.
void TImpresoraHasarHttp::OcuparEn(const QString& Comando, int Veces) {
  std::lock_guard<std::mutex> bloqueo(m_mutex);
  m_ocupar = Veces;
  m_ocuparEn = Comando;
}

// Returns a copy taken under the lock, so a test can read it while requests keep changing the
// model.
TEstadoHasar TImpresoraHasarHttp::Modelo() const {
  std::lock_guard<std::mutex> bloqueo(m_mutex);
  return m_modelo;
}

// Cambio runs with m_mutex held, so requests wait for it, and it must not call Modelo, Ocupar or
// OcuparEn, which take the same non-recursive mutex.
void TImpresoraHasarHttp::CambiarModelo(const std::function<void(TEstadoHasar&)>& Cambio) {
  std::lock_guard<std::mutex> bloqueo(m_mutex);
  Cambio(m_modelo);
}

namespace {

// The "Estado" object of an answer: the printer state words, then the fiscal ones.
void EscribirEstado(TEscritorJson& j, const TEstadoHasar& m, const QStringList& Errores, bool Ocupada = false) {
  // Adds one complete member to the object the caller has open, so the caller can write more
  // members after it, as Ejecutar does with the numbers.
  j.Clave("Estado").IniciarObjeto();
  j.Clave("Impresora").IniciarArreglo();
  if (Ocupada) j.Texto("ImpresoraOcupada");
  for (const QString& w : m.EstadoImpresora) j.Texto(w);
  j.TerminarArreglo();
  j.Clave("Fiscal").IniciarArreglo();
  for (const QString& e : Errores) j.Texto(e);
  j.Texto("MemoriaFiscalInicializada");
  // Reads the model as it stands after the command: the answer to a successful AbrirDocumento
  // already shows the document open, and that of CerrarDocumento no longer does.
  if (m.Documento) {
    if (EsFiscal(m.Documento->Tipo)) j.Texto("DocumentoFiscalAbierto");
    j.Texto("DocumentoAbierto");
  }
  j.TerminarArreglo();
  j.TerminarObjeto();
}

}  // namespace

// Filters the request by path, method, content type and JSON, each failure with its own HTTP
// status, then checks the command against its table and hands it to Ejecutar. From there on
// refusals are told in the JSON body and r.Estado keeps its default. r.Nombre is set on every
// path.
TRespuestaImpresoraHttp TImpresoraHasarHttp::Responder(const TPeticionImpresoraHttp& p) {
  TRespuestaImpresoraHttp r;
  if (p.Ruta != "/fiscal.json") {
    r.Estado = 404;
    r.TipoContenido = "text/plain";
    r.Cuerpo = "Not Found";
    r.Nombre = QStringLiteral("ruta-desconocida");
    return r;
  }
  if (p.Metodo != "POST") {
    r.Estado = 405;
    r.TipoContenido = "text/plain";
    r.Cuerpo = "Method Not Allowed";
    r.Nombre = QStringLiteral("metodo-no-admitido");
    return r;
  }
  // A prefix test, so "application/json; charset=utf-8" is taken too.
  if (!p.TipoContenido.startsWith("application/json")) {
    r.Estado = 415;
    r.TipoContenido = "text/plain";
    r.Cuerpo = "Unsupported Media Type";
    r.Nombre = QStringLiteral("tipo-no-admitido");
    return r;
  }
  TJsonDocumento doc;
  if (!JsonParsear(p.Cuerpo, doc) || !doc.IsObject()) {
    r.Estado = 400;
    r.TipoContenido = "text/plain";
    r.Cuerpo = "Bad Request";
    r.Nombre = QStringLiteral("json-invalido");
    return r;
  }

  // Held to the end, so the busy check, the execution and the holding back of the answer are one
  // step for concurrent requests. Ejecutar and the two lambdas below rely on it and do not lock.
  std::lock_guard<std::mutex> bloqueo(m_mutex);
  const auto ocupado = [&] {
    TEscritorJson j;
    j.IniciarObjeto().Clave("ControladorOcupado").IniciarObjeto();
    EscribirEstado(j, m_modelo, {}, true);
    j.TerminarObjeto().TerminarObjeto();
    return j.Resultado();
  };
  // A refused request is answered under its own name when it has one.
  const auto rechazo = [&](const QString& Nombre) {
    TEscritorJson j;
    j.IniciarObjeto();
    if (!Nombre.isEmpty()) j.Clave(Nombre).IniciarObjeto();
    EscribirEstado(j, m_modelo, {QStringLiteral("ErrorParametro")});
    if (!Nombre.isEmpty()) j.TerminarObjeto();
    j.TerminarObjeto();
    return j.Resultado();
  };

  // Exactly one command per request: an empty object or two commands are refused without a name,
  // as there is no single one to answer under.
  if (doc.MemberCount() != 1) {
    r.Nombre = QStringLiteral("sin-comando");
    r.Cuerpo = rechazo({});
    return r;
  }
  const auto& miembro = *doc.MemberBegin();
  const QString comando = QString::fromUtf8(miembro.name.GetString(), int(miembro.name.GetStringLength()));
  r.Nombre = comando;

  // The polls of a busy printer.
  if (comando == "ConsultarEstadoEspera" && m_pendiente) {
    // A positive count goes down by one per poll, 0 hands over the held answer, and a negative
    // count never changes, so the printer stays busy.
    if (m_ocupadoResta != 0) {
      if (m_ocupadoResta > 0) --m_ocupadoResta;
      r.Cuerpo = ocupado();
    } else {
      r.Cuerpo = *m_pendiente;
      // The held answer is given once. A further ConsultarEstadoEspera falls through to Ejecutar
      // and gets the state alone.
      m_pendiente.reset();
    }
    r.Ejecutado = true;
    return r;
  }
  // The command is neither run nor queued, so the client has to send it again once it has polled
  // the held answer.
  if (m_pendiente) {
    // Still working on the last command: nothing else is taken.
    r.Cuerpo = ocupado();
    return r;
  }

  const auto c = Comandos().constFind(comando);
  if (c == Comandos().constEnd() || !miembro.value.IsObject()) {
    r.Cuerpo = rechazo(comando);
    return r;
  }
  QMap<QString, QString> parametros;
  for (auto it = miembro.value.MemberBegin(); it != miembro.value.MemberEnd(); ++it) {
    const QString nombre = QString::fromUtf8(it->name.GetString(), int(it->name.GetStringLength()));
    const TMiembro* m = nullptr;
    for (const TMiembro& x : *c)
      if (nombre == QLatin1String(x.Nombre)) m = &x;
    QString texto;
    // The null test must come first, as *m is read last. A repeated name is refused as well, since
    // JSON text can carry the same member twice.
    if (!m || parametros.contains(nombre) || !MiembroValido(*m, it->value, texto)) {
      r.Cuerpo = rechazo(comando);
      return r;
    }
    parametros.insert(nombre, texto);
  }
  // Once this passes, Ejecutar can read every required member without testing for it; only the
  // optional ones may be missing.
  for (const TMiembro& x : *c) {
    if (!x.Opcional && !parametros.contains(QLatin1String(x.Nombre))) {
      r.Cuerpo = rechazo(comando);
      return r;
    }
  }

  bool ejecutado = false;
  const QByteArray respuesta = Ejecutar(comando, parametros, ejecutado);
  r.Ejecutado = ejecutado;
  // The command has already run when the busy answer goes out; only its result is held, a failed
  // one too. A client that sends it again after the wait, instead of using the polled result, has
  // it done twice.
  if (m_ocupar != 0 && comando != "ConsultarEstadoEspera" && (m_ocuparEn.isEmpty() || m_ocuparEn == comando)) {
    // The busy answer sent just below is the first of the count: m_ocupar 3 leaves 2 for the
    // polls, and 1 leaves 0, so the first poll gets the result.
    m_ocupadoResta = m_ocupar > 0 ? m_ocupar - 1 : -1;
    m_ocupar = 0;
    m_ocuparEn.clear();
    m_pendiente = respuesta;
    r.Cuerpo = ocupado();
    return r;
  }
  r.Cuerpo = respuesta;
  return r;
}

// Applies one command to the model. It expects m_mutex held and P checked against the command's
// table. A command out of order changes nothing in the document and is answered with
// ErrorEjecucion and Ejecutado false.
QByteArray TImpresoraHasarHttp::Ejecutar(const QString& Comando, const QMap<QString, QString>& P, bool& Ejecutado) {
  TEstadoHasar& m = m_modelo;
  QStringList errores;
  int numero = -1;   // "NumeroComprobante" of the answer
  int numeroZ = -1;  // "NumeroZ" of a Z report
  const auto fallar = [&] { errores << QStringLiteral("ErrorEjecucion"); };
  Ejecutado = true;

  if (Comando == "ConsultarEstado" || Comando == "ConsultarEstadoEspera") {
  } else if (Comando == "AbrirCajonDinero") {
    ++m.AperturasCajon;
  } else if (Comando == "Cancelar") {
    // Nothing open is nothing to cancel: the program cancels before every document.
    if (m.Documento) {
      // The cancelled document is kept in Emitidos with its mark, and its number is not given
      // back: if "Tique" 5 is cancelled, the next "Tique" is 6.
      m.Documento->Cancelado = true;
      m.Emitidos.append(*m.Documento);
      m.Documento.reset();
    }
    // Outside the test above, so Cancelar drops a loaded customer even with no document open, and
    // an A or M document then needs it loaded again.
    m.ClienteCargado = false;
  } else if (Comando == "CargarDatosCliente") {
    if (m.Documento) {
      fallar();
    } else {
      m.ClienteCargado = true;
      m.ResponsabilidadCliente = P["ResponsabilidadIVA"];
    }
  } else if (Comando == "AbrirDocumento") {
    const QString tipo = P["CodigoComprobante"];
    // An A or M document names its customer, loaded just before.
    const bool faltaCliente = (DeLetra(tipo, 'A') || DeLetra(tipo, 'M')) && !m.ClienteCargado;
    if (m.Documento || !Abrible(tipo) || faltaCliente) {
      fallar();
    } else {
      TDocumentoHasar d;
      d.Tipo = tipo;
      // Each type counts on its own, from 1 if the model holds no number for it, and the number is
      // taken on opening, not on closing.
      d.Numero = ++m.Ultimos[tipo];
      m.Documento = d;
      // The customer serves one document only; opening of any type uses it up, one that did not
      // need it included.
      m.ClienteCargado = false;
      numero = d.Numero;
    }
  } else if (Comando == "ImprimirItem" || Comando == "ImprimirDescuentoItem" || Comando == "ImprimirPago") {
    // A "Generico" document takes only ImprimirTextoGenerico, and the other types refuse that
    // command.
    if (!m.Documento || m.Documento->Tipo == "Generico") {
      fallar();
    } else {
      TDocumentoHasar& d = *m.Documento;
      if (Comando == "ImprimirItem") {
        // Quantity times unit price and nothing else: "2.000000000" by "10.5000" moves the total
        // by 21, up or down by OperacionMonto. The VAT rate, internal tax and ModoBaseTotal are
        // checked but do not enter the sum.
        const double importe = Numero(P["Cantidad"]) * Numero(P["PrecioUnitario"]);
        d.Total += P["OperacionMonto"] == "ModoRestaMonto" ? -importe : importe;
      } else if (Comando == "ImprimirDescuentoItem") {
        // Always subtracted, so a Monto of "-5.00" raises the total by 5.
        d.Total -= Numero(P["Monto"]);
      } else {
        d.Pagado += P["Operacion"] == "Anular" ? -Numero(P["Monto"]) : Numero(P["Monto"]);
      }
      d.Renglones.append(Comando.toUtf8());
    }
  } else if (Comando == "ImprimirTextoGenerico") {
    if (!m.Documento || m.Documento->Tipo != "Generico") {
      fallar();
    } else {
      m.Documento->Renglones.append(P["Texto"].toUtf8());
    }
  } else if (Comando == "CerrarDocumento") {
    if (!m.Documento) {
      fallar();
    } else {
      // Read before the reset below, which destroys the document.
      numero = m.Documento->Numero;
      m.Emitidos.append(*m.Documento);
      m.Documento.reset();
    }
  } else if (Comando == "CerrarJornadaFiscal") {
    if (m.Documento) {
      fallar();
    } else if (P["Reporte"] == "ReporteZ") {
      // Only a Z report has a number and answers NumeroZ; an X report is merely counted. Neither
      // touches the numbering of documents.
      numeroZ = ++m.UltimoZ;
    } else {
      ++m.ReportesX;
    }
  } else if (Comando == "CopiarComprobante") {
    const QString tipo = P["CodigoComprobante"];
    // toInt gives 0 when the number does not fit an int, so 3000000000 is refused by the n < 1
    // test.
    const int n = P["NumeroComprobante"].toInt();
    // value() answers 0 for a type never issued and, unlike operator[], does not add it to the
    // map.
    if (m.Documento || !EsFiscal(tipo) || n < 1 || n > m.Ultimos.value(tipo)) {
      fallar();
    } else {
      m.Copiados.append({tipo, n});
    }
  } else if (Comando == "ConfigurarZona") {
    // Station, zone and line make the key, so sending the same line again replaces its text, and
    // an omitted Descripcion stores it empty. An open document does not prevent it.
    m.Zonas.insert(P["Estacion"] + "/" + P["IdentificadorZona"] + "/" + P["NumeroLinea"], P.value("Descripcion"));
  }
  if (!errores.isEmpty()) Ejecutado = false;

  TEscritorJson j;
  if (Comando == "ConsultarEstadoEspera") {
    // A free printer asked whether it is still busy answers with its state alone: an answer
    // naming the wait would send the client polling again.
    j.IniciarObjeto();
    EscribirEstado(j, m, errores);
    j.TerminarObjeto();
    return j.Resultado();
  }
  j.IniciarObjeto().Clave(Comando).IniciarObjeto();
  EscribirEstado(j, m, errores);
  // -1 means the command yields no number, and the member is then left out of the answer.
  if (numero >= 0) j.Clave("NumeroComprobante").Entero(numero);
  if (numeroZ >= 0) j.Clave("NumeroZ").Entero(numeroZ);
  j.TerminarObjeto().TerminarObjeto();
  return j.Resultado();
}
