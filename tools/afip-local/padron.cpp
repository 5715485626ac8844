// The taxpayer registry A5: getPersona_v2 (and getPersona, the same answer) from seeded persons,
// and dummy. Only the body element is in the service's namespace; arrays are embedded (the items
// repeat directly inside their parent). Refused tickets are SOAP faults.

#include "tools/afip-local/afiplocal_estado.h"

#include <QDateTime>

namespace {

// Both regimes share this type, and EscribirActividades gives each entry the element name its
// caller picks. Orden is written as it stands and nothing sorts by it, so the order on the wire is
// that of the vector.
struct TActividadA5 {
  qint64 Id;
  const char* Descripcion;
  int Orden;
  int Periodo;
};

struct TImpuestoA5 {
  int Id;
  const char* Descripcion;
  int Periodo;
};

// All five fields are written even when empty, unlike the ones that go through Opcional, so an
// empty string here gives an empty element. A person with ErrorConstancia can leave them blank
// because the address is then not written.
struct TDomicilioA5 {
  const char* Direccion;
  const char* Localidad;
  const char* CodPostal;
  int IdProvincia;
  const char* Provincia;
};

// One seeded taxpayer. A person with ErrorConstancia is answered with that error alone.
struct TPersonaA5 {
  // The key that PadronA5 searches by. Eleven digits do not fit in 32 bits (30712345671 is above
  // 4294967295), hence qint64 here and in each function that takes a CUIT.
  qint64 Cuit;
  const char* TipoPersona;
  // The seeded natural persons fill Nombre and Apellido, the companies RazonSocial; the unused
  // ones are "" and Opcional then leaves their elements out.
  const char* Nombre;
  const char* Apellido;
  const char* RazonSocial;
  // Sent exactly as seeded, with no parsing, so it must already be in the full form with time and
  // offset.
  const char* FechaContratoSocial;
  TDomicilioA5 Domicilio;
  // These four lists decide which regime sections the answer has: a section is left out when both
  // its activities and its taxes are empty.
  std::vector<TActividadA5> ActividadesRegimenGeneral;
  std::vector<TImpuestoA5> ImpuestosRegimenGeneral;
  std::vector<TActividadA5> ActividadesMonotributo;
  std::vector<TImpuestoA5> ImpuestosMonotributo;
  const char* CategoriaMonotributo;
  // Must be "" and not null for a person without an error, since PadronA5 looks at its first
  // character without testing the pointer.
  const char* ErrorConstancia;
};

// Built at the first call and constant from then on, so PadronA5 can keep a pointer to an entry
// while it writes the answer. The entries are filled by position: a field added or moved in
// TPersonaA5 has to be added or moved in each entry below.
const std::vector<TPersonaA5>& Personas() {
  static const std::vector<TPersonaA5> p = {
      // The demo company itself, in the general regime.
      {30712345671,
       "JURIDICA",
       "",
       "",
       "ALMACEN DEMOSTRACION S.A.",
       "2010-03-01T00:00:00-03:00",
       {"AV RIVADAVIA 5000", "CABALLITO", "1424", 0, "CIUDAD AUTONOMA BUENOS AIRES"},
       {{471130, "VENTA AL POR MENOR EN MINIMERCADOS", 1, 201311}},
       {{30, "IVA", 201003}, {10, "GANANCIAS SOCIEDADES", 201003}},
       {},
       {},
       "",
       ""},
      // A natural person in the general regime.
      {20123456786,
       "FISICA",
       "JUAN CARLOS",
       "PEREZ",
       "",
       "",
       {"AV CORRIENTES 1234 Piso:5 Dpto:A", "SAN NICOLAS", "1043", 0, "CIUDAD AUTONOMA BUENOS AIRES"},
       {{620100, "SERVICIOS DE CONSULTORES EN INFORMÁTICA Y SUMINISTROS DE PROGRAMAS DE INFORMÁTICA", 1, 201311}},
       {{30, "IVA", 200905}, {11, "GANANCIAS PERSONAS FISICAS", 200905}},
       {},
       {},
       "",
       ""},
      // A company with two activities in the general regime.
      {30500000003,
       "JURIDICA",
       "",
       "",
       "DISTRIBUIDORA DEL SUR S.A.",
       "1985-06-20T00:00:00-03:00",
       {"RUTA 9 KM 45", "CAMPANA", "2804", 1, "BUENOS AIRES"},
       {{463170, "VENTA AL POR MAYOR DE PRODUCTOS DE ALMACÉN Y DIETÉTICA", 1, 201311},
        {464991, "VENTA AL POR MAYOR DE ARTÍCULOS DE LIMPIEZA", 2, 201311}},
       {{30, "IVA", 198507}, {10, "GANANCIAS SOCIEDADES", 198507}},
       {},
       {},
       "",
       ""},
      // Exempt from VAT, with a general-regime activity.
      {30546666669,
       "JURIDICA",
       "",
       "",
       "FUNDACION AYUDAR",
       "1998-09-15T00:00:00-03:00",
       {"SAN MARTIN 450", "ROSARIO", "2000", 12, "SANTA FE"},
       {{949990, "SERVICIOS DE ASOCIACIONES N.C.P.", 1, 201311}},
       {{32, "IVA EXENTO", 199810}},
       {},
       {},
       "",
       ""},
      // A monotax payer.
      {27234567891,
       "FISICA",
       "MARIA LAURA",
       "GOMEZ",
       "",
       "",
       {"BELGRANO 820", "CORDOBA", "5000", 3, "CORDOBA"},
       {},
       {},
       {{960990, "SERVICIOS PERSONALES N.C.P.", 1, 201311}},
       {{20, "MONOTRIBUTO", 201507}},
       "D LOCACIONES DE SERVICIOS",
       ""},
      // A natural person under no regime.
      {20444444445,
       "FISICA",
       "RAUL",
       "LOPEZ",
       "",
       "",
       {"MITRE 100", "MENDOZA", "5500", 7, "MENDOZA"},
       {},
       {},
       {},
       {},
       "",
       ""},
      // A taxpayer the registry answers with an error only.
      {20333333334,
       "FISICA",
       "PEDRO",
       "RODRIGUEZ",
       "",
       "",
       {"", "", "", 0, ""},
       {},
       {},
       {},
       {},
       "",
       "La clave se encuentra inactiva"},
  };
  return p;
}

const QString& Espacio() {
  static const QString e = QString::fromLatin1(EspaciosAfip::A5);
  return e;
}

// The seeds carry accented letters as UTF-8 (INFORMÁTICA, ALMACÉN); reading them as Latin-1 would
// turn each such letter into two wrong ones.
QString T(const char* utf8) { return QString::fromUtf8(utf8); }

// Null and "" both write nothing at all, so the client sees an absent element and not an empty
// one.
void Opcional(QXmlStreamWriter& x, const QString& nombre, const char* valor) {
  if (valor && *valor) x.writeTextElement(nombre, T(valor));
}

// No wrapper goes around the items, so an empty list leaves no trace. The two activities of
// 30500000003 come out as two sibling elements, with orden 1 and then 2. The name is a parameter
// because the monotax section writes this same shape under two names.
void EscribirActividades(QXmlStreamWriter& x, const std::vector<TActividadA5>& actividades, const QString& nombre) {
  for (const TActividadA5& a : actividades) {
    x.writeStartElement(nombre);
    x.writeTextElement(QStringLiteral("descripcionActividad"), T(a.Descripcion));
    x.writeTextElement(QStringLiteral("idActividad"), TextoEntero(a.Id));
    x.writeTextElement(QStringLiteral("nomenclador"), QStringLiteral("883"));
    x.writeTextElement(QStringLiteral("orden"), TextoEntero(a.Orden));
    x.writeTextElement(QStringLiteral("periodo"), TextoEntero(a.Periodo));
    x.writeEndElement();
  }
}

void EscribirImpuestos(QXmlStreamWriter& x, const std::vector<TImpuestoA5>& impuestos) {
  for (const TImpuestoA5& i : impuestos) {
    x.writeStartElement(QStringLiteral("impuesto"));
    x.writeTextElement(QStringLiteral("descripcionImpuesto"), T(i.Descripcion));
    x.writeTextElement(QStringLiteral("idImpuesto"), TextoEntero(i.Id));
    x.writeTextElement(QStringLiteral("periodo"), TextoEntero(i.Periodo));
    x.writeEndElement();
  }
}

// The number is passed apart from the person because this also answers for a CUIT that is not
// seeded; apellido and nombre then come as "" and are left out.
void EscribirErrorConstancia(QXmlStreamWriter& x, qint64 cuit, const char* apellido, const char* nombre,
                             const QString& error) {
  x.writeStartElement(QStringLiteral("errorConstancia"));
  Opcional(x, QStringLiteral("apellido"), apellido);
  x.writeTextElement(QStringLiteral("error"), error);
  x.writeTextElement(QStringLiteral("idPersona"), TextoEntero(cuit));
  Opcional(x, QStringLiteral("nombre"), nombre);
  x.writeEndElement();
}

// Siblings go out in alphabetical order at every level, from datosGenerales to metadata and from
// apellido to tipoPersona. A client that reads in sequence depends on the order, so a new element
// belongs in its alphabetical place and not at the end.
void EscribirPersona(QXmlStreamWriter& x, const TPersonaA5& p, const QString& fechaHora) {
  x.writeStartElement(QStringLiteral("datosGenerales"));
  Opcional(x, QStringLiteral("apellido"), p.Apellido);
  x.writeStartElement(QStringLiteral("domicilioFiscal"));
  x.writeTextElement(QStringLiteral("codPostal"), T(p.Domicilio.CodPostal));
  x.writeTextElement(QStringLiteral("descripcionProvincia"), T(p.Domicilio.Provincia));
  x.writeTextElement(QStringLiteral("direccion"), T(p.Domicilio.Direccion));
  x.writeTextElement(QStringLiteral("idProvincia"), TextoEntero(p.Domicilio.IdProvincia));
  x.writeTextElement(QStringLiteral("localidad"), T(p.Domicilio.Localidad));
  x.writeTextElement(QStringLiteral("tipoDomicilio"), QStringLiteral("FISCAL"));
  x.writeEndElement();
  // The seeds have no field for this, nor for estadoClave, mesCierre or tipoClave: every person
  // written here gets the same values.
  x.writeTextElement(QStringLiteral("esSucesion"), QStringLiteral("NO"));
  x.writeTextElement(QStringLiteral("estadoClave"), QStringLiteral("ACTIVO"));
  Opcional(x, QStringLiteral("fechaContratoSocial"), p.FechaContratoSocial);
  x.writeTextElement(QStringLiteral("idPersona"), TextoEntero(p.Cuit));
  x.writeTextElement(QStringLiteral("mesCierre"), QStringLiteral("12"));
  Opcional(x, QStringLiteral("nombre"), p.Nombre);
  Opcional(x, QStringLiteral("razonSocial"), p.RazonSocial);
  x.writeTextElement(QStringLiteral("tipoClave"), QStringLiteral("CUIT"));
  x.writeTextElement(QStringLiteral("tipoPersona"), T(p.TipoPersona));
  x.writeEndElement();
  // Either list is enough to open the section, but a category alone is not. Person 20444444445 has
  // all four lists empty and so gets just datosGenerales and metadata.
  if (!p.ActividadesMonotributo.empty() || !p.ImpuestosMonotributo.empty()) {
    x.writeStartElement(QStringLiteral("datosMonotributo"));
    EscribirActividades(x, p.ActividadesMonotributo, QStringLiteral("actividad"));
    // The first activity is sent a second time under another name: for 27234567891, activity
    // 960990 appears as actividad and again as actividadMonotributista. The test is needed because
    // the section can be open with taxes alone, and front() on an empty vector is undefined.
    if (!p.ActividadesMonotributo.empty())
      EscribirActividades(x, {p.ActividadesMonotributo.front()}, QStringLiteral("actividadMonotributista"));
    // The description is the one value taken from the person; the ids and the period are the same
    // for any category.
    if (p.CategoriaMonotributo && *p.CategoriaMonotributo) {
      x.writeStartElement(QStringLiteral("categoriaMonotributo"));
      x.writeTextElement(QStringLiteral("descripcionCategoria"), T(p.CategoriaMonotributo));
      x.writeTextElement(QStringLiteral("idCategoria"), QStringLiteral("22"));
      x.writeTextElement(QStringLiteral("idImpuesto"), QStringLiteral("20"));
      x.writeTextElement(QStringLiteral("periodo"), QStringLiteral("202401"));
      x.writeEndElement();
    }
    EscribirImpuestos(x, p.ImpuestosMonotributo);
    x.writeEndElement();
  }
  if (!p.ActividadesRegimenGeneral.empty() || !p.ImpuestosRegimenGeneral.empty()) {
    x.writeStartElement(QStringLiteral("datosRegimenGeneral"));
    EscribirActividades(x, p.ActividadesRegimenGeneral, QStringLiteral("actividad"));
    EscribirImpuestos(x, p.ImpuestosRegimenGeneral);
    x.writeEndElement();
  }
  x.writeStartElement(QStringLiteral("metadata"));
  x.writeTextElement(QStringLiteral("fechaHora"), fechaHora);
  x.writeTextElement(QStringLiteral("servidor"), QStringLiteral("afip-local"));
  x.writeEndElement();
}

// Builds the fault but does not throw it; the caller does. The detail is written later, when
// SobreFalla runs the function, so the text is captured by value: a reference would dangle by
// then. The client finds the same text in faultstring and in the message inside the detail.
TFallaSoap FallaPadron(const QString& texto) {
  return TFallaSoap{QStringLiteral("soap:Server"), texto, [texto](QXmlStreamWriter& x) {
                      x.writeNamespace(Espacio(), QStringLiteral("ns2"));
                      x.writeStartElement(Espacio(), QStringLiteral("SRValidationException"));
                      x.writeTextElement(QStringLiteral("message"), texto);
                      x.writeEndElement();
                    }};
}

}  // namespace

TServicioAfip TAfipLocal::TEstado::ServicioPadronA5() {
  TServicioAfip s;
  s.Ruta = "/sr-padron/webservices/personaServiceA5";
  s.Espacio = Espacio();
  s.Prefijo = QStringLiteral("soap");
  s.Operaciones = {QStringLiteral("getPersona"), QStringLiteral("getPersonaList"), QStringLiteral("getPersona_v2"),
                   QStringLiteral("dummy"), QStringLiteral("getPersonaList_v2")};
  s.TextoLectura = [](const QString& detalle) { return QStringLiteral("Unmarshalling Error: ") + detalle; };
  s.TextoDesconocida = [](const TNodoXml& e) {
    return QStringLiteral("Cannot find dispatch method for %1").arg(e.NombreCompleto());
  };
  // Holds a pointer to this state, so the returned service can be called only while the state
  // lives.
  s.Atender = [this](TPeticionAfip& p) { return PadronA5(p); };
  return s;
}

// Answers one request in a fixed order: read all its elements, check the ticket, look the person
// up, write the envelope. Whatever is refused leaves as a thrown TFallaSoap, so r is returned only
// for requests that were answered.
TRespuestaAfip TAfipLocal::TEstado::PadronA5(TPeticionAfip& p) {
  const QString& op = p.Operacion;
  // Inner elements are unqualified: they must come in no namespace.
  TLectorElementos l(*p.Elemento, QString());
  TRespuestaAfip r;
  // The wrapper takes its name from the operation, so getPersona is answered with
  // getPersonaResponse and getPersona_v2 with getPersona_v2Response.
  auto respuesta = [&](const std::function<void(QXmlStreamWriter&)>& contenido) {
    return SobreSoap(QStringLiteral("soap"), [&](QXmlStreamWriter& x) {
      // Bound to a prefix and not made the default namespace: the children are written without a
      // prefix and would otherwise fall into the service's namespace.
      x.writeNamespace(Espacio(), QStringLiteral("ns2"));
      x.writeStartElement(Espacio(), op + QStringLiteral("Response"));
      contenido(x);
      x.writeEndElement();
    });
  };

  if (op == QLatin1String("dummy")) {
    l.Fin();
    QString app, db, auth;
    {
      // The three values are copied under the lock so they belong to the same moment, and the lock
      // is released before any XML is written.
      std::lock_guard<std::mutex> g(Cerrojo);
      app = AppServer;
      db = DbServer;
      auth = AuthServer;
    }
    r.Sobre = respuesta([&](QXmlStreamWriter& x) {
      x.writeStartElement(QStringLiteral("return"));
      x.writeTextElement(QStringLiteral("appserver"), app);
      x.writeTextElement(QStringLiteral("authserver"), auth);
      x.writeTextElement(QStringLiteral("dbserver"), db);
      x.writeEndElement();
    });
    r.Resultado = QStringLiteral("appserver %1, authserver %2, dbserver %3").arg(app, auth, db);
    return r;
  }

  if (op == QLatin1String("getPersona_v2") || op == QLatin1String("getPersona")) {
    // The order of these reads is the order the client must send. An idPersona placed before
    // cuitRepresentada is refused, and so is a malformed request, before the ticket is looked up.
    const QString token = l.Texto(QStringLiteral("token"));
    const QString sign = l.Texto(QStringLiteral("sign"));
    const qint64 representada = l.Entero(QStringLiteral("cuitRepresentada"));
    const qint64 buscada = l.Entero(QStringLiteral("idPersona"));
    l.Fin();
    // One reading of the clock serves both the expiry check and the fechaHora of the answer.
    const qint64 ahora = AhoraMs();
    const auto ticket = Bd->Ticket(token, sign);
    // Has to be the first check, because the ones below go through ticket.
    if (token.isEmpty() || sign.isEmpty() || !ticket) throw FallaPadron(QStringLiteral("Token o firma inválidos"));
    // A ticket is still accepted in the very millisecond of Vence.
    if (ticket->Vence < ahora) throw FallaPadron(QStringLiteral("El token ha expirado"));
    if (ticket->Servicio != QLatin1String("ws_sr_constancia_inscripcion"))
      throw FallaPadron(QStringLiteral("El token no fue emitido para el servicio ws_sr_constancia_inscripcion"));
    // The ticket limits who asks, not who is asked about: idPersona may be any number.
    if (ticket->Cuit != representada)
      throw FallaPadron(QStringLiteral("La CUIT representada %1 no está incluida en el token").arg(representada));

    // Stays null for an unknown number, which is not a fault: the client gets a normal answer with
    // errorConstancia inside.
    const TPersonaA5* persona = nullptr;
    for (const TPersonaA5& q : Personas())
      if (q.Cuit == buscada) persona = &q;
    const QString fechaHora =
        QDateTime::fromMSecsSinceEpoch(ahora, Qt::OffsetFromUTC, -3 * 3600).toString(Qt::ISODateWithMs);
    r.Sobre = respuesta([&](QXmlStreamWriter& x) {
      x.writeStartElement(QStringLiteral("personaReturn"));
      // The null test must come before the one that reads ErrorConstancia. The summary in
      // Resultado tells the same three cases apart in the same order, so change both together.
      if (!persona) EscribirErrorConstancia(x, buscada, "", "", QStringLiteral("No existe persona con ese Id"));
      else if (*persona->ErrorConstancia)
        EscribirErrorConstancia(x, buscada, persona->Apellido, persona->Nombre, T(persona->ErrorConstancia));
      else EscribirPersona(x, *persona, fechaHora);
      x.writeEndElement();
    });
    r.Resultado = QStringLiteral("idPersona %1: %2")
                      .arg(buscada)
                      .arg(!persona                    ? QStringLiteral("no existe")
                           : *persona->ErrorConstancia ? QStringLiteral("solo errorConstancia")
                                                       : QStringLiteral("datos"));
    return r;
  }

  throw TFallaSoap{QStringLiteral("soap:Server"), QStringLiteral("afip-local todavía no atiende %1").arg(op), {}};
}
