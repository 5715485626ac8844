#include "httpapi/uhttpdespachador.h"

#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_redaccion.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttpimagenes.h"
#include "httpapi/uhttpmesas.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "settings/variables_configuracion.h"

#include <QUrl>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

QString AhoraISO() { return FechaAISOUTC(TFechaHora::DesdeQDateTime(AhoraRapido())); }

QString Decodificar(const QString& texto) {
  QByteArray b = texto.toUtf8();
  b.replace('+', "%2B");  // a plus stays a plus: only %XX sequences are decoded
  return QUrl::fromPercentEncoding(b);
}

QString Camino(const QString& URI) {
  qsizetype fin = URI.indexOf(u'?');
  const qsizetype almohadilla = URI.indexOf(u'#');
  if (almohadilla >= 0 && (fin < 0 || almohadilla < fin)) fin = almohadilla;
  return fin < 0 ? URI : URI.left(fin);
}

// The reply text written as lines, each followed by CR LF.
QByteArray ComoLineas(const QString& texto) { return TextoConCRLF(texto.toUtf8()).toUtf8(); }

}  // namespace

QString NombreRutaHTTP(const QString& URI) {
  const QString camino = Camino(URI);
  QString nombre = Decodificar(camino.mid(camino.lastIndexOf(u'/') + 1));
  if (nombre.startsWith(QLatin1String("api/"))) nombre = nombre.mid(4);
  return nombre;
}

QStringList ParametrosHTTP(const QString& URI) {
  const qsizetype signo = URI.indexOf(u'?');
  if (signo < 0) return {};
  QString consulta = URI.mid(signo + 1);
  const qsizetype almohadilla = consulta.indexOf(u'#');
  if (almohadilla >= 0) consulta.truncate(almohadilla);
  QStringList r;
  if (consulta.isEmpty()) return r;
  for (const QString& parte : consulta.split(u'&')) {
    const qsizetype igual = parte.indexOf(u'=');
    if (igual < 0) r << Decodificar(parte);
    else r << Decodificar(parte.left(igual)) + u'=' + Decodificar(parte.mid(igual + 1));
  }
  return r;
}

QString ClaseDeExcepcion(const std::exception& e) {
  if (dynamic_cast<const Excepcion*>(&e)) return QStringLiteral("Excepcion");
  int estado = 0;
  std::unique_ptr<char, void (*)(void*)> nombre(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &estado), std::free);
  return QString::fromLatin1(estado == 0 && nombre ? nombre.get() : typeid(e).name());
}

QByteArray CuerpoErrorInterno(const std::exception& e, const QString& Ruta) {
  // The failure's own text (an SQL statement's error, a file name) is for the log, which the
  // callers write: it tells a stranger how the database is built.
  TEscritorJson j;
  j.IniciarObjeto()
      .Clave(QStringLiteral("error")).Texto(QStringLiteral("internal_server_error"))
      .Clave(QStringLiteral("message")).Texto(kMensajeErrorInterno)
      .Clave(QStringLiteral("endpoint")).Texto(Ruta)
      .Clave(QStringLiteral("class")).Texto(ClaseDeExcepcion(e))
      .TerminarObjeto();
  return j.Resultado();
}

QString EscaparHTML(const QString& Texto) { return Texto.toHtmlEscaped().replace(u'\'', QLatin1String("&#39;")); }

namespace {

TSolicitudHttp Solicitud(TTCPHttpThrd& c, const QString& Metodo, const QString& URI, const QString& Ruta,
                         const QStringList& Parametros, const QString& Cuerpo) {
  TSolicitudHttp s;
  s.Metodo = Metodo;
  s.URI = URI;
  s.Ruta = Ruta;
  s.Parametros = Parametros;
  s.Cuerpo = Cuerpo;
  s.Cabeceras = c.RequestHeaders;
  s.DireccionLocal = c.DireccionLocal();
  s.DireccionRemota = c.DireccionRemota();
  s.Entrega = c.Entrega();
  return s;
}

// A NUL character cuts a text short where it reaches SQLite or a file: no value may carry one.
bool TieneNulo(const QStringList& Parametros) {
  for (const QString& p : Parametros)
    if (p.contains(QChar(u'\0'))) return true;
  return false;
}

// A raw NUL or the JSON escape of one (an escaped backslash before "u0000" is text, not a NUL).
bool CuerpoConNulo(const QString& Cuerpo) {
  if (Cuerpo.contains(QChar(u'\0'))) return true;
  qsizetype i = 0;
  while ((i = Cuerpo.indexOf(QLatin1String("u0000"), i, Qt::CaseInsensitive)) >= 0) {
    qsizetype barras = 0;
    for (qsizetype k = i - 1; k >= 0 && Cuerpo.at(k) == u'\\'; --k) ++barras;
    if (barras % 2 == 1) return true;
    i += 5;
  }
  return false;
}

const QString kRespuestaNulo = QStringLiteral("{\"error\": \"Un valor de la solicitud contiene un carácter nulo\"}");

// Removes every member named param_codigo, at any depth: a pairing code or the LAN code never
// goes back in a reply, not even to the caller that sent it.
bool QuitarCodigos(rapidjson::Value& v) {
  bool quitado = false;
  if (v.IsObject()) {
    for (auto it = v.MemberBegin(); it != v.MemberEnd();) {
      if (it->name.IsString() && QLatin1String(it->name.GetString()) == QLatin1String("param_codigo")) {
        it = v.EraseMember(it);
        quitado = true;
      } else {
        quitado = QuitarCodigos(it->value) || quitado;
        ++it;
      }
    }
  } else if (v.IsArray()) {
    for (auto& e : v.GetArray()) quitado = QuitarCodigos(e) || quitado;
  }
  return quitado;
}

QString SinCodigos(const QString& Texto) {
  if (!Texto.contains(QLatin1String("param_codigo"))) return Texto;
  rapidjson::Document d;
  const QByteArray utf8 = Texto.toUtf8();
  d.Parse(utf8.constData(), size_t(utf8.size()));
  if (d.HasParseError() || !QuitarCodigos(d)) return Texto;
  return QString::fromUtf8(JsonSerializar(d));
}

// The check the dispatcher makes before a handler runs. The pairs that travel in a body are the
// handler's to check: it reads the body first.
bool Admitido(TAccesoRuta Acceso, TSolicitudHttp& s) {
  switch (Acceso) {
    case TAccesoRuta::Dispositivo: return EsSolicitudAutorizada(s.Cabeceras, s.Parametros);
    // Nothing can prove an operator's level to this server yet: such a route answers no one.
    case TAccesoRuta::Admin: return false;
    case TAccesoRuta::Publico:
    case TAccesoRuta::Mozo:
    case TAccesoRuta::ParLan:
    case TAccesoRuta::SinVerificar: return true;
  }
  return false;
}

int AtenderGET(TRutasHttp& Rutas, TTCPHttpThrd& c, const QString& URI) {
  int estado = 200;
  c.ReplyHeaders.clear();
  const QString ruta = NombreRutaHTTP(URI);
  QStringList parametros = ParametrosHTTP(URI);
  QString remota = c.DireccionRemota();
  if (remota.isEmpty()) remota = QStringLiteral("ERROR");
  const TOrigenSolicitud origen(remota);
  EscribirLogTiempoConOrigen(AhoraISO() + u' ' + remota, QStringLiteral("HTTPSERVER"),
                             QStringLiteral("HTTP SERVER: REQUEST URI:") + RutaParaLog(URI));

  TArchivoEstatico archivo = ServirArchivoEstatico(c, URI);
  if (archivo.Terminar) {
    c.ReplyBody.clear();
    return 200;  // the price checker while it is off, the bare order folder
  }
  estado = archivo.Estado;

  const bool todasLasMesas = ruta == QLatin1String("mesas-websocket");
  const bool unaMesa = !todasLasMesas && URI.startsWith(QLatin1String("/api/mesa-websocket/"));
  if (todasLasMesas || unaMesa) {
    // The open orders and their customers' names: only for a caller the data routes admit.
    bool admitido = false;
    try {
      admitido = EsSolicitudAutorizada(c.RequestHeaders, parametros);
    } catch (const std::exception& e) {
      EscribirLogTiempo(QStringLiteral("ERROR en endpoint ") + ruta + QStringLiteral(": ") + ClaseDeExcepcion(e) +
                        QStringLiteral(" - ") + MensajeDe(e));
      c.ReplyBody = CuerpoErrorInterno(e, ruta);
      return 500;
    }
    if (!admitido) {
      c.ReplyHeaders << QStringLiteral("Content-type: application/json");
      c.ReplyBody = ComoLineas(kRespuestaNoAutorizado);
      return 401;
    }
  }
  if (todasLasMesas) {
    c.ReplyBody = ComoLineas(handleMesasWebSocket(c));
    return estado;
  }
  if (unaMesa) {
    // The number ends where the query (the caller's credentials) begins.
    bool ok = false;
    int mesa = Camino(URI).mid(20).toInt(&ok);
    if (!ok) mesa = 0;
    EscribirLogTiempo(QStringLiteral("Routing to EndpointMesaIndividualWebSocket - Mesa ID: %1").arg(mesa));
    c.ReplyBody = ComoLineas(EndpointMesaIndividualWebSocket(c, mesa));
    return estado;
  }

  QString texto = archivo.Texto;
  QByteArray bytes = archivo.Bytes;
  // A text file is already written as lines each followed by CR LF.
  if (bytes.isEmpty() && !texto.isEmpty()) bytes = texto.toUtf8();
  const bool imagen = URI.contains(QLatin1String("/imagenes?url="));
  if (EsRutaGET(ruta) || imagen) {
    EscribirLogTiempoConOrigen(remota, QStringLiteral("HTTPSERVER"), QStringLiteral("REST API: REQUEST URI:") + RutaParaLog(URI));
    c.ReplyHeaders << QStringLiteral("Content-type: application/json");
    bytes = archivo.Bytes;
    try {
      if (imagen) {
        const TImagenProxy r = ProxyImagen(URI);
        estado = r.Codigo;
        // One content type: the picture's replaces the JSON one.
        c.ReplyHeaders.removeAll(QStringLiteral("Content-type: application/json"));
        c.ReplyHeaders << QStringLiteral("Content-type: ") + r.TipoContenido;
        bytes = r.Bytes;
        texto.clear();
      } else if (const std::optional<TRutaHttp> manejador = Rutas.GET(ruta)) {
        TSolicitudHttp s = Solicitud(c, QStringLiteral("GET"), URI, ruta, parametros, {});
        if (TieneNulo(parametros)) {
          estado = 400;
          texto = kRespuestaNulo;
        } else if (!Admitido(manejador->Acceso, s)) {
          const TRespuestaRuta rechazo = manejador->Rechazo.value_or(TRespuestaRuta{401, kRespuestaNoAutorizado});
          estado = rechazo.Estado;
          texto = rechazo.Texto;
        } else {
          const TRespuestaRuta r = manejador->Manejador(s);
          estado = r.Estado;
          texto = r.Texto;
          c.ReplyHeaders << r.Cabeceras;
        }
      } else {
        const TRespuestaRuta r = Rutas.NoDisponible(ruta);
        estado = r.Estado;
        texto = r.Texto;
      }
    } catch (const std::exception& e) {
      estado = 500;
      texto = QString::fromUtf8(CuerpoErrorInterno(e, ruta));
      EscribirLogTiempo(QStringLiteral("ERROR en endpoint ") + ruta + QStringLiteral(": ") + ClaseDeExcepcion(e) +
                        QStringLiteral(" - ") + MensajeDe(e));
    }
  }
  c.ReplyBody = !bytes.isEmpty() ? bytes : ComoLineas(SinCodigos(texto));
  return estado;
}

int AtenderPOST(TRutasHttp& Rutas, TTCPHttpThrd& c, const QString& URI, const QString& Cuerpo) {
  c.ReplyHeaders.clear();
  const QString ruta = NombreRutaHTTP(URI);
  if (!EsRutaPOST(ruta)) return 200;
  QString remota = c.DireccionRemota();
  if (remota.isEmpty()) remota = QStringLiteral("ERROR");
  const TOrigenSolicitud origen(remota);
  int estado = 200;
  QString texto;
  if (ruta == QLatin1String("impresionventas") && !PermitirCobrarTicket) return 500;
  try {
    const std::optional<TRutaHttp> manejador = Rutas.POST(ruta);
    TRespuestaRuta r;
    if (!manejador) {
      r = Rutas.NoDisponible(ruta);
    } else {
      TSolicitudHttp s = Solicitud(c, QStringLiteral("POST"), URI, ruta, ParametrosHTTP(URI), Cuerpo);
      if (TieneNulo(s.Parametros) || CuerpoConNulo(Cuerpo)) {
        r = {400, kRespuestaNulo};
      } else if (!Admitido(manejador->Acceso, s)) {
        r = {401, kRespuestaNoAutorizado};
      } else {
        r = manejador->Manejador(s);
        if (ruta == QLatin1String("enviarPedido") && r.Texto.isEmpty()) r.Estado = 500;
      }
    }
    estado = r.Estado;
    texto = r.Texto;
    c.ReplyHeaders << r.Cabeceras;
  } catch (const std::exception& e) {
    estado = 500;
    if (ruta == QLatin1String("crear-venta")) {
      TEscritorJson j;
      j.IniciarObjeto().Clave(QStringLiteral("error")).Booleano(true).Clave(QStringLiteral("mensaje"))
          .Texto(QStringLiteral("Error procesando venta: ") + MensajeDe(e)).TerminarObjeto();
      texto = QString::fromUtf8(j.Resultado());
      EscribirLogTiempo(QStringLiteral("Error en crear-venta: ") + MensajeDe(e));
    } else {
      // A handler is to catch its own failures; one that escapes still gets a reply.
      texto = QString::fromUtf8(CuerpoErrorInterno(e, ruta));
      EscribirLogTiempo(QStringLiteral("ERROR en endpoint ") + ruta + QStringLiteral(": ") + ClaseDeExcepcion(e) +
                        QStringLiteral(" - ") + MensajeDe(e));
    }
  }
  c.ReplyBody = ComoLineas(SinCodigos(texto));
  return estado;
}

}  // namespace

int ProcesarSolicitudHTTP(TRutasHttp& Rutas, TTCPHttpThrd& Conexion, const QString& Metodo, const QString& URI,
                          const QString& Cuerpo) {
  if (LogTiempoEscuchado()) EscribirLogTiempo(AhoraISO() + QStringLiteral(" Solictud HTTP: ") + RutaParaLog(URI));
  Conexion.ReplyBody.clear();
  try {
    if (Metodo == QLatin1String("GET")) return AtenderGET(Rutas, Conexion, URI);
    if (Metodo == QLatin1String("POST")) return AtenderPOST(Rutas, Conexion, URI, Cuerpo);
  } catch (const std::exception& e) {
    Conexion.ReplyBody = CuerpoErrorInterno(e, NombreRutaHTTP(URI));
    EscribirLogTiempo(QStringLiteral("ERROR en solicitud HTTP: ") + ClaseDeExcepcion(e) + QStringLiteral(" - ") + MensajeDe(e));
    return 500;
  }
  return 200;
}
