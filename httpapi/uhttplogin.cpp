#include "httpapi/uhttplogin.h"

#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_lectores.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"
#include "httpapi/uhttptokens.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

#include <algorithm>

namespace {

const QString kCredencialesInvalidas = QStringLiteral("{\"error\": true, \"message\": \"Invalid credentials\"}");

QString ErrorLogin(const QString& Mensaje) {
  TEscritorJson j;
  j.IniciarObjeto().Clave(QStringLiteral("error")).Booleano(true).Clave(QStringLiteral("message")).Texto(Mensaje).TerminarObjeto();
  return QString::fromUtf8(j.Resultado());
}

// A "ttl" that is not a positive integer gets the default; a longer one than a waiter's shift is
// cut to it: a token that outlives the shift is a token someone else may find.
qint32 TtlDe(const TJsonValor& doc) {
  const TJsonValor* v = JsonMiembro(doc, "ttl");
  if (!v) return kTtlTokenPorDefecto;
  qint64 n = 0;
  bool ok = false;
  if (v->IsInt64()) {
    n = v->GetInt64();
    ok = true;
  } else if (v->IsUint64()) {
    n = kTtlTokenMaximo;
    ok = true;
  } else if (v->IsString()) {
    n = QString::fromUtf8(v->GetString()).toLongLong(&ok);
  }
  if (!ok || n <= 0) return kTtlTokenPorDefecto;
  return qint32(std::min<qint64>(n, kTtlTokenMaximo));
}

void EscribirColumna(TEscritorJson& j, TCampo campo) {
  j.Clave(campo.FieldName().toLower());
  if (campo.IsNull()) {
    j.Nulo();
    return;
  }
  switch (campo.DataType()) {
    case TTipoCampo::Entero: j.Entero(campo.AsInteger()); break;
    case TTipoCampo::Booleano: j.Booleano(campo.AsBoolean()); break;
    case TTipoCampo::Flotante:
    case TTipoCampo::Moneda: j.Double(campo.AsFloat()); break;
    default: j.Texto(campo.AsString()); break;
  }
}

}  // namespace

TRespuestaRuta LoginVendedorHTTP(const TSolicitudHttp& Solicitud) {
  TRespuestaRuta respuesta{200, kCredencialesInvalidas};
  try {
    TJsonDocumento doc;
    if (!ParsearCuerpoHTTP(Solicitud.Cuerpo, doc, respuesta)) return respuesta;
    const QString usuario = JsonTexto(doc, QStringLiteral("usuario"));
    const QString clave = JsonTexto(doc, QStringLiteral("password"));
    const qint32 ttl = TtlDe(doc);
    if (OrigenBloqueado()) return respuesta;
    TMemTable vendedores;
    CargarTablaEnMemoria(QStringLiteral("Vendedores"), vendedores);
    if (!usuario.isEmpty() && vendedores.Locate(QStringLiteral("sCodVendedor"), usuario, true)) {
      const QString guardada = vendedores.FieldByName(QStringLiteral("sCodigoEmparejamiento")).AsString();
      if (!clave.isEmpty() && !guardada.isEmpty() && SecretosIguales(guardada, clave)) {
        const QString token = GenerarNonce(32);
        bool ok = false;
        const int numero = vendedores.FieldByName(QStringLiteral("sCodVendedor")).AsString().trimmed().toInt(&ok);
        const QString id = vendedores.FieldByName(QStringLiteral("id")).AsString();
        RegistrarAuthToken(token, ok ? numero : 0, ttl, id);
        TEscritorJson j;
        j.IniciarObjeto()
            .Clave(QStringLiteral("id")).Texto(token)
            .Clave(QStringLiteral("ttl")).Entero(ttl)
            .Clave(QStringLiteral("created")).Texto(FechaAISOUTC(AhoraFH()))
            .Clave(QStringLiteral("userId")).Entero(ok ? numero : 0)
            .TerminarObjeto();
        return {200, QString::fromUtf8(j.Resultado())};
      }
    }
    RegistrarFalloCredencial();
  } catch (const std::exception& e) {
    // The database's text is for the log; the caller learns only that the check failed.
    EscribirLogTiempo(QStringLiteral("HTTP SERVER: login: ") + MensajeDe(e));
    respuesta.Texto = ErrorLogin(QStringLiteral("Error interno del servidor"));
  }
  return respuesta;
}

QString ValidarLoginOperador(const QStringList& Parametros) {
  QString respuesta = QStringLiteral("{\"error\": true, \"message\": \"Invalid request\"}");
  QString nombre;
  try {
    nombre = ValorParametro(Parametros, QStringLiteral("sOperador")).remove(u'\'').trimmed();
    const QString hash = ValorParametro(Parametros, QStringLiteral("passwordHash"));
    if (nombre.isEmpty() || hash.isEmpty())
      return QStringLiteral("{\"error\": true, \"message\": \"Missing parameters: sOperador and passwordHash required\"}");
    TMemTable operadores;
    CargarTablaEnMemoria(QStringLiteral("Operadores"), operadores);
    if (!operadores.Locate(QStringLiteral("sOperador"), nombre, true)) {
      EscribirLogTiempo(QStringLiteral("ValidateLogin - Operador no encontrado: ") + nombre);
      return QStringLiteral("{\"success\": false, \"message\": \"Operador no encontrado\"}");
    }
    if (operadores.FieldByName(QStringLiteral("bActivo")).AsString() != QLatin1String("T")) {
      EscribirLogTiempo(QStringLiteral("ValidateLogin - Operador inactivo: ") + nombre);
      return QStringLiteral("{\"success\": false, \"message\": \"Operador inactivo\"}");
    }
    const QString clave = operadores.FieldByName(QStringLiteral("sClave")).AsString();
    if (!OrigenBloqueado() && SecretosIguales(clave, hash)) {
      EscribirLogTiempo(QStringLiteral("ValidateLogin - Login exitoso para: ") + nombre);
      TEscritorJson j;
      j.IniciarObjeto().Clave(QStringLiteral("success")).Booleano(true).Clave(QStringLiteral("operator")).IniciarObjeto();
      for (int i = 0; i < operadores.FieldCount(); ++i) {
        TCampo campo = operadores.Fields(i);
        if (EsColumnaSecreta(campo.FieldName()) || campo.FieldName().compare(QLatin1String("sClave"), Qt::CaseInsensitive) == 0)
          continue;
        EscribirColumna(j, campo);
      }
      j.TerminarObjeto().TerminarObjeto();
      return QString::fromUtf8(j.Resultado());
    }
    RegistrarFalloCredencial();
    EscribirLogTiempo(QStringLiteral("ValidateLogin - Contraseña incorrecta para: ") + nombre);
    respuesta = QStringLiteral("{\"success\": false, \"message\": \"Contraseña incorrecta\"}");
  } catch (const std::exception& e) {
    EscribirLogTiempo(QStringLiteral("ValidateLogin Exception: ") + MensajeDe(e));
  }
  return respuesta;
}

TRespuestaRuta RutaValidarLogin(const TSolicitudHttp& Solicitud) {
  const TRespuestaDispositivo d = VerificarDispositivoContado(Solicitud.Cabeceras);
  if (d.code == 200 && d.body.startsWith(QLatin1String("{\"id\":0")))
    return {d.code, ValidarLoginOperador(Solicitud.Parametros)};
  return {d.code, d.body};
}
