// The guests' QR payment routes: payment links with a signed short-lived token, the table page's
// QR order and its status, the proof decryption and the bill check they share.
#include "httpapi/uhttppagosqr.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_secretos.h"
#include "data/reloj.h"
#include "httpapi/uhttpdatos.h"
#include "httpapi/uhttptokens.h"
#include "payments/mercadopago/umercadopago.h"
#include "payments/mercadopago/upagosqrpendientes.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QMutexLocker>
#include <atomic>
#include <charconv>
#include <cmath>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

constexpr qint64 kVidaTokenSegundos = 300;
constexpr int kLargoNonceToken = 16;
constexpr int kLargoNonceReferencia = 6;
constexpr int kLargoTextoFirma = 25;
constexpr int kBloqueAES = 16;
// The largest gap between an amount and the table's bill, in ten-thousandths (0.01).
constexpr qint64 kToleranciaCuenta = 100;

const QString kImporteNoCoincide = QStringLiteral("El importe no coincide con la cuenta de la mesa.");

// A value as a JSON string literal, quotes included.
QString TextoJson(const QString& Valor) {
  TEscritorJson j;
  j.Texto(Valor);
  return QString::fromUtf8(j.Resultado());
}

// An amount with two decimals and a point, whatever the locale.
QString DosDecimales(double Valor) {
  char b[64];
  const auto r = std::to_chars(b, b + sizeof b, Valor, std::chars_format::fixed, 2);
  if (r.ec != std::errc()) return QStringLiteral("0.00");
  return QString::fromLatin1(b, int(r.ptr - b));
}

QByteArray Base64Url(const QByteArray& Bytes) {
  return Bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray Firmar(const QByteArray& Texto) {
  const QByteArray clave = ClaveFirmaPagoWeb().toUtf8();
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int largo = 0;
  if (!HMAC(EVP_sha256(), clave.constData(), int(clave.size()), reinterpret_cast<const unsigned char*>(Texto.constData()),
            size_t(Texto.size()), mac, &largo))
    throw Excepcion(QStringLiteral("No se pudo firmar el token de pago."));
  const QByteArray firma = Base64Url(QByteArray(reinterpret_cast<const char*>(mac), int(largo)));
  OPENSSL_cleanse(mac, sizeof mac);
  return firma;
}

// The clock's local date and time as seconds since 1970, read as if it were UTC: the token's
// times and their check use the same reckoning, so no zone enters either.
qint64 SegundosLocales() {
  const QDateTime a = Ahora();
  return QDateTime(a.date(), a.time(), Qt::UTC).toSecsSinceEpoch();
}

// Required members of a request, refused by kind.
int EnteroRequerido(const TJsonValor& Cuerpo, const char* Clave) {
  const TJsonValor* v = JsonMiembro(Cuerpo, Clave);
  if (!v || !v->IsInt())
    throw Excepcion(QStringLiteral("Falta \"%1\" o no es un número entero.").arg(QLatin1String(Clave)));
  return v->GetInt();
}
double NumeroRequerido(const TJsonValor& Cuerpo, const char* Clave) {
  const TJsonValor* v = JsonMiembro(Cuerpo, Clave);
  if (!v || !v->IsNumber()) throw Excepcion(QStringLiteral("Falta \"%1\" o no es un número.").arg(QLatin1String(Clave)));
  return v->GetDouble();
}
QString TextoRequerido(const TJsonValor& Cuerpo, const char* Clave) {
  const TJsonValor* v = JsonMiembro(Cuerpo, Clave);
  if (!v || !v->IsString()) throw Excepcion(QStringLiteral("Falta \"%1\" o no es un texto.").arg(QLatin1String(Clave)));
  return JsonValorComoTexto(*v);
}

qint64 DiezMilesimos(double Importe) { return std::llround(Importe * 10000.0); }

// Whether the amount is the table's bill within 0.01; false also for a table without an open order.
bool ImporteDeLaCuenta(int Mesa, double Importe) {
  double cuenta = 0;
  if (!CuentaDeMesa(Mesa, cuenta)) return false;
  return std::llabs(DiezMilesimos(Importe) - DiezMilesimos(cuenta)) <= kToleranciaCuenta;
}

// A client with the company's Mercado Pago credentials.
tMercadoPago ClienteMercadoPago() {
  const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
  tMercadoPago mp;
  mp.Access_token = c.Access_token;
  mp.User_id = c.User_id;
  mp.Client_id = c.Client_id;
  mp.Client_secret = c.Client_secret;
  return mp;
}

// Places the till's QR order for the amount, the till's previous one removed first (only the
// newest order of a table can be paid); the till's image address, empty when no order or no
// image came back.
QString ColocarOrdenQR(const QString& Referencia, int Mesa, double Total) {
  tMercadoPago mp = ClienteMercadoPago();
  (void)mp.BorrarOrdenQR(Mesa);  // the till may hold no order: nothing to check
  const QString orden = mp.CrearOrdenQR(Referencia, Mesa, Total, 0);
  if (!OrdenQRCreada(orden)) return {};
  return mp.ObtenerQRCodigo(Mesa);
}

void ListarPago(int Mesa, double Total, const QString& Referencia) {
  TMercadoPagoItem item;
  item.Mesa = Mesa;
  item.Importe = Total;
  item.Referencia = Referencia;
  item.Aprobado = kPagoQREnEspera;
  (void)PagosQRPendientes.Agregar(item);
}

// --- Token check -------------------------------------------------------------------------------

struct TDatosToken {
  int Mesa = 0;
  double Total = 0;
  QString Referencia;
  qint64 Vence = 0;
};

// The payload of a well-formed, well-signed token; nullopt for anything else.
std::optional<TDatosToken> LeerToken(const QString& Token) {
  const QByteArray t = Token.toUtf8();
  const qsizetype punto1 = t.indexOf('.');
  if (punto1 < 0) return std::nullopt;
  const qsizetype punto2 = t.indexOf('.', punto1 + 1);
  if (punto2 < 0) return std::nullopt;
  const QByteArray esperada = Firmar(t.left(punto2));
  const QByteArray firma = t.mid(punto2 + 1);
  if (firma.size() != esperada.size() || CRYPTO_memcmp(firma.constData(), esperada.constData(), size_t(firma.size())) != 0)
    return std::nullopt;
  QByteArray carga = t.mid(punto1 + 1, punto2 - punto1 - 1);
  carga.replace('-', '+').replace('_', '/');
  if (carga.size() % 4 == 2) carga += "==";
  else if (carga.size() % 4 == 3) carga += '=';
  const auto decodificada = QByteArray::fromBase64Encoding(carga, QByteArray::AbortOnBase64DecodingErrors);
  if (!decodificada) return std::nullopt;
  TJsonDocumento d;
  if (!JsonParsear(*decodificada, d) || !d.IsObject()) return std::nullopt;
  const TJsonValor* mesa = JsonMiembro(d, "mesa");
  const TJsonValor* total = JsonMiembro(d, "total");
  const TJsonValor* ref = JsonMiembro(d, "ref");
  const TJsonValor* exp = JsonMiembro(d, "exp");
  if (!mesa || !mesa->IsInt() || !total || !total->IsNumber() || !ref || !ref->IsString() || !exp || !exp->IsInt64())
    return std::nullopt;
  return TDatosToken{mesa->GetInt(), total->GetDouble(), JsonValorComoTexto(*ref), exp->GetInt64()};
}

const QString kTokenInvalido = QStringLiteral("{\"error\": true, \"estado\": \"token_invalido\"}");

}  // namespace

// --- Keys, tokens, references --------------------------------------------------------------------

TSecretoInstalacion& TextoFirmaPagoWeb() {
  static TSecretoInstalacion secreto(TDefSecreto{QStringLiteral("clave_firma_pago_web"),
                                                 QStringLiteral("la clave de firma de los pagos web"),
                                                 [] { return GenerarNonce(kLargoTextoFirma); }, {}, {}},
                                     QString());
  return secreto;
}

QString ClaveFirmaPagoWeb() { return TextoFirmaPagoWeb().Valor() + idEmpresa; }

QString GenerarJWTPagoMesa(int Mesa, const QString& Referencia, double Total) {
  const qint64 iat = SegundosLocales();
  const qint64 exp = iat + kVidaTokenSegundos;
  const QString nonce = GenerarNonce(kLargoNonceToken);
  const QByteArray cabecera = QByteArrayLiteral("{\"alg\":\"HS256\",\"typ\":\"JWT\"}");
  const QString carga = QStringLiteral("{\"mesa\":%1,\"total\":%2,\"ref\":%3,\"iat\":%4,\"exp\":%5,\"nonce\":%6}")
                            .arg(QString::number(Mesa), DosDecimales(Total), TextoJson(Referencia), QString::number(iat),
                                 QString::number(exp), TextoJson(nonce));
  const QByteArray firmado = Base64Url(cabecera) + '.' + Base64Url(carga.toUtf8());
  return QString::fromLatin1(firmado + '.' + Firmar(firmado));
}

QString ReferenciaPagoWeb(int Mesa) {
  return QStringLiteral("WEB_") + Ahora().toString(QStringLiteral("yyyyMMddHHmmss")) + QLatin1Char('_') +
         QString::number(Mesa) + QLatin1Char('_') + GenerarNonce(kLargoNonceReferencia);
}

// --- Proof -----------------------------------------------------------------------------------------

QString DesencriptarDatosAES(const QString& Datos, const QString& Clave) {
  if (Clave.size() < kBloqueAES) throw Excepcion(QStringLiteral("La clave de la prueba de mesa tiene menos de 16 caracteres."));
  const QByteArray clave = Clave.toUtf8().left(kBloqueAES);
  const QByteArray iv = VectorInicialPruebaMesa.toUtf8();
  if (iv.size() != kBloqueAES)
    throw Excepcion(QStringLiteral("El vector inicial de la prueba de mesa (VectorInicialPruebaMesa) no tiene 16 bytes."));
  const auto datos = QByteArray::fromBase64Encoding(Datos.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!datos || datos.decoded.size() < kBloqueAES)
    throw Excepcion(QStringLiteral("La prueba de mesa no es un texto Base64 de al menos 16 bytes."));
  unsigned char plano[2 * kBloqueAES];
  int largo = 0;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  const bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(clave.constData()),
                                            reinterpret_cast<const unsigned char*>(iv.constData())) == 1 &&
                  EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
                  EVP_DecryptUpdate(ctx, plano, &largo, reinterpret_cast<const unsigned char*>(datos.decoded.constData()), kBloqueAES) == 1 &&
                  largo == kBloqueAES;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) {
    OPENSSL_cleanse(plano, sizeof plano);
    throw Excepcion(QStringLiteral("No se pudo descifrar la prueba de mesa."));
  }
  const QString texto = QString::fromLatin1(reinterpret_cast<const char*>(plano), kBloqueAES);
  OPENSSL_cleanse(plano, sizeof plano);
  return texto;
}

bool PruebaDeMesaValida(const QString& Fecha, const QString& Datos, int Mesa) {
  if (VectorInicialPruebaMesa.isEmpty()) {
    // Until the installation shares a vector with its table pages no proof can hold.
    static std::atomic<bool> avisado{false};
    if (!avisado.exchange(true))
      EscribirLog(QStringLiteral("Pago QR de mesa: VectorInicialPruebaMesa está vacío; se rechaza toda prueba de mesa."));
    return false;
  }
  try {
    const QString plano = DesencriptarDatosAES(Datos, Fecha.left(kBloqueAES)).left(kBloqueAES);
    return plano.endsWith(QString::number(Mesa));
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Pago QR de mesa %1: prueba rechazada: ").arg(Mesa) + MensajeDe(e));
  } catch (...) {
    EscribirLog(QStringLiteral("Pago QR de mesa %1: prueba rechazada.").arg(Mesa));
  }
  return false;
}

bool CuentaDeMesa(int Mesa, double& Total) {
  if (Mesa <= 0) return false;
  QMutexLocker l(&CriticalSectionPedidos);
  TMemTable t;
  QString error;
  const QString sql = QStringLiteral(
                          "SELECT rTotBruto FROM Pedidos WHERE iMesa = %1 AND (idVenta IS NULL OR idVenta = '') "
                          "AND DeletedOn IS NULL ORDER BY rowid DESC LIMIT 1")
                          .arg(Mesa);
  if (!CargarQueryDesdeFS(sql, t, &error)) throw Excepcion(QStringLiteral("No se pudo leer la cuenta de la mesa: ") + error);
  if (t.RecordCount() == 0) return false;
  const QVariant v = t.ValorEnFila(0, 0);
  if (v.isNull()) return false;
  Total = v.toDouble();
  return true;
}

// --- Routes ----------------------------------------------------------------------------------------

TRespuestaRuta EndpointGenerarQRPago(TSolicitudHttp& Solicitud) {
  QString respuesta = QStringLiteral("{\"error\": true, \"mensaje\": \"Error desconocido\"}");
  TJsonDocumento d;
  TRespuestaRuta rechazo;
  if (!ParsearCuerpoHTTP(Solicitud.Cuerpo, d, rechazo)) return rechazo;
  const int mesa = EnteroRequerido(d, "mesa");
  const double total = NumeroRequerido(d, "total");
  if (!ImporteDeLaCuenta(mesa, total))
    return {200, QStringLiteral("{\"error\": true, \"mensaje\": ") + TextoJson(kImporteNoCoincide) + QLatin1Char('}')};
  const QString referencia = ReferenciaPagoWeb(mesa);
  const QString token = GenerarJWTPagoMesa(mesa, referencia, total);
  const QString imagen = ColocarOrdenQR(referencia, mesa, total);
  if (!imagen.isEmpty()) {
    ListarPago(mesa, total, referencia);
    respuesta = QStringLiteral("{\"error\": false, \"qr\": %1, \"token\": %2, \"referencia\": %3, \"estado\": \"pendiente\"}")
                    .arg(TextoJson(DireccionImagenProxy(Solicitud.DireccionLocal, imagen)), TextoJson(token),
                         TextoJson(referencia));
  } else {
    respuesta = QStringLiteral("{\"error\": true, \"mensaje\": \"Error al generar QR en MP\"}");
  }
  return {200, respuesta};
}

TRespuestaRuta ValidarPagoWebJWT(TSolicitudHttp& Solicitud) {
  QString respuesta = QStringLiteral("{\"error\": true, \"estado\": \"invalido\"}");
  TJsonDocumento d;
  TRespuestaRuta rechazo;
  if (!ParsearCuerpoHTTP(Solicitud.Cuerpo, d, rechazo)) return rechazo;
  const QString token = TextoRequerido(d, "token");
  if (TokenYaUsado(token))
    return {200, QStringLiteral("{\"error\": true, \"estado\": \"token_ya_usado\", \"mensaje\": \"Este token ya fue "
                                "procesado anteriormente\"}")};
  std::optional<TDatosToken> datos;
  try {
    datos = LeerToken(token);
  } catch (...) {
    datos.reset();
  }
  if (!datos || datos->Vence < SegundosLocales()) return {200, kTokenInvalido};

  bool informadoAhora = false;
  const bool hallado = PagosQRPendientes.ModificarPorReferencia(datos->Referencia, [&](TMercadoPagoItem& p) {
    if (p.Mesa == datos->Mesa && std::fabs(p.Importe - datos->Total) < 0.01) {
      if (p.Aprobado == kPagoQRInformado) {
        respuesta = QStringLiteral("{\"error\": false, \"estado\": \"approved\", \"mensaje\": \"Pago ya procesado anteriormente\"}");
      } else if (p.Aprobado == kPagoQRAprobado) {
        p.Aprobado = kPagoQRInformado;
        informadoAhora = true;
        respuesta = QStringLiteral("{\"error\": false, \"estado\": \"approved\"}");
      } else {
        respuesta = QStringLiteral("{\"error\": false, \"estado\": \"pending\"}");
      }
    } else {
      respuesta = QStringLiteral("{\"error\": true, \"estado\": \"datos_no_coinciden\", \"debug\": {\"mesa_jwt\": %1, "
                                 "\"mesa_mp\": %2, \"total_jwt\": %3, \"total_mp\": %4}}")
                      .arg(QString::number(datos->Mesa), QString::number(p.Mesa), DosDecimales(datos->Total),
                           DosDecimales(p.Importe));
    }
  });
  if (!hallado)
    respuesta = QStringLiteral("{\"error\": true, \"estado\": \"referencia_no_encontrada\", \"debug\": {\"referencia\": %1, "
                               "\"items_en_lista\": %2}}")
                    .arg(TextoJson(datos->Referencia), QString::number(PagosQRPendientes.Cantidad()));
  if (informadoAhora) RegistrarTokenUsado(token, datos->Mesa, datos->Total, datos->Referencia);
  return {200, respuesta};
}

namespace {

struct TSolicitudPagoMesa {
  int Mesa = 0;
  double Total = 0;
  QString Referencia;
  QString Fecha;
  QString Datos;
};

TSolicitudPagoMesa LeerSolicitudPagoMesa(const TJsonValor& d) {
  TSolicitudPagoMesa s;
  s.Mesa = EnteroRequerido(d, "imesa");
  s.Total = NumeroRequerido(d, "rtotal");
  s.Referencia = TextoRequerido(d, "sreferencia");
  s.Fecha = TextoRequerido(d, "sfecha");
  s.Datos = TextoRequerido(d, "sdata");
  return s;
}

const QString kErrorConexion = QStringLiteral("{\"error\": true, \"estado\": \"errorconexion\"}");

}  // namespace

TRespuestaRuta EndpointAbrirPagoMPQR(TSolicitudHttp& Solicitud) {
  TJsonDocumento d;
  TRespuestaRuta rechazo;
  if (!ParsearCuerpoHTTP(Solicitud.Cuerpo, d, rechazo)) return rechazo;
  TSolicitudPagoMesa s;
  try {
    s = LeerSolicitudPagoMesa(d);
  } catch (const Excepcion& e) {
    return {400, RespuestaErrorHTTP(e.Mensaje())};
  }
  if (!PruebaDeMesaValida(s.Fecha, s.Datos, s.Mesa)) return {200, kErrorConexion};
  if (!ImporteDeLaCuenta(s.Mesa, s.Total))
    return {200, QStringLiteral("{\"error\": true, \"estado\": \"errorenviarpago\", \"mensaje\": ") + TextoJson(kImporteNoCoincide) +
                     QLatin1Char('}')};
  const QString imagen = ColocarOrdenQR(s.Referencia, s.Mesa, s.Total);
  if (imagen.isEmpty()) return {200, QStringLiteral("{\"error\": true, \"estado\": \"errorenviarpago\"}")};
  ListarPago(s.Mesa, s.Total, s.Referencia);
  return {200, QStringLiteral("{\"error\": false, \"estado\": ") +
                   TextoJson(DireccionImagenProxy(Solicitud.DireccionLocal, imagen)) + QLatin1Char('}')};
}

TRespuestaRuta EndpointConsultarPagoMPQR(TSolicitudHttp& Solicitud) {
  QString respuesta = QStringLiteral("{\"error\": true, \"estado\": \"errornoencontrado\"}");
  try {
    TJsonDocumento d;
    if (!JsonParsear(Solicitud.Cuerpo.toUtf8(), d, nullptr, TOpcionesJson{false, false, kProfundidadCuerpoHTTP}) ||
        !d.IsObject())
      return {200, respuesta};
    const TSolicitudPagoMesa s = LeerSolicitudPagoMesa(d);
    if (!PruebaDeMesaValida(s.Fecha, s.Datos, s.Mesa)) return {200, kErrorConexion};
    (void)PagosQRPendientes.ModificarPorReferencia(s.Referencia, [&](TMercadoPagoItem& p) {
      if (p.Aprobado == kPagoQRAprobado || p.Aprobado == kPagoQRInformado) {
        p.Aprobado = kPagoQRInformado;
        respuesta = QStringLiteral("{\"error\": false, \"estado\": \"aprobado\"}");
      } else {
        respuesta = QStringLiteral("{\"error\": true, \"estado\": \"pendiente\"}");
      }
    });
  } catch (...) {
    // Whatever was set last stands: the client asks again.
  }
  return {200, respuesta};
}

void InstalarRutasPagosQRHTTP(TRutasHttp& Rutas) {
  for (const char* r : {"generar-qr-pago", "generarqrwebjwt"})
    Rutas.InstalarPOST(QString::fromLatin1(r), TAccesoRuta::Publico, EndpointGenerarQRPago);
  for (const char* r : {"validar-pago", "validarpagowebjwt"})
    Rutas.InstalarPOST(QString::fromLatin1(r), TAccesoRuta::Publico, ValidarPagoWebJWT);
  Rutas.InstalarPOST(QStringLiteral("abrirpagompqr"), TAccesoRuta::Publico, EndpointAbrirPagoMPQR);
  Rutas.InstalarPOST(QStringLiteral("consultarpagompqr"), TAccesoRuta::Publico, EndpointConsultarPagoMPQR);
}
