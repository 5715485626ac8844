#include "einvoice/uqrfe.h"

#include "settings/variables_configuracion.h"

#include <QByteArray>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// The writer of the QR's JSON text: members one per line, in the order they are added.
class TEscritorJSONQR {
public:
  TEscritorJSONQR() : m_texto("{\n") {}

  void Numero(const char* Nombre, double Valor) {
    // -0.0 would be written "-0.0000"; a value that is not finite has no JSON form.
    if (!std::isfinite(Valor)) Valor = 0;
    Valor += 0.0;
    char buf[400];
    const auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, Valor, std::chars_format::fixed, 4);
    Miembro(Nombre, ec == std::errc() ? QByteArray(buf, int(fin - buf)) : QByteArrayLiteral("0.0000"));
  }
  // Whole numbers are written from their digits, so that no 64-bit value passes through a double.
  void Entero(const char* Nombre, int64_t Valor) {
    char buf[32];
    const auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, Valor);
    Miembro(Nombre, QByteArray(buf, ec == std::errc() ? int(fin - buf) : 0) + ".0000");
  }
  void Texto(const char* Nombre, const QString& Valor) { Miembro(Nombre, Escapado(Valor)); }

  QString Terminar() {
    m_texto += m_pendiente + "\n}";
    return QString::fromUtf8(m_texto);
  }

private:
  // A member line waits for the next one to know whether it takes the comma.
  void Miembro(const char* Nombre, const QByteArray& Valor) {
    if (!m_pendiente.isEmpty()) m_texto += m_pendiente + ",\n";
    m_pendiente = "\t\"" + QByteArray(Nombre) + "\": " + Valor;
  }

  static QByteArray Escapado(const QString& Valor) {
    QByteArray r = "\"";
    for (const char c : Valor.toUtf8()) {
      const auto u = static_cast<unsigned char>(c);
      switch (c) {
        case '"': r += "\\\""; break;
        case '\\': r += "\\\\"; break;
        case '\b': r += "\\b"; break;
        case '\f': r += "\\f"; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\t': r += "\\t"; break;
        default:
          if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            r += "\\u00";
            r += hex[u >> 4];
            r += hex[u & 0xF];
          } else {
            r += c;
          }
      }
    }
    return r + "\"";
  }

  QByteArray m_texto;
  QByteArray m_pendiente;
};

QString HostPaginaQR() {
  const QString host = HostQRAfip.trimmed();
  if (!host.isEmpty()) return host;
  static const QString predeterminado = TAjustes{}.HostQRAfip;
  return predeterminado;
}

}  // namespace

void GenerarJSONQRFE(const TQRFE& Datos, QString& Json) {
  TEscritorJSONQR e;
  e.Entero("ver", 1);
  e.Texto("fecha", Datos.fecha);
  e.Entero("cuit", Datos.cuit);
  e.Entero("ptoVta", Datos.ptoVta);
  e.Entero("tipoCmp", Datos.tipoCmp);
  e.Entero("nroCmp", Datos.nroCmp);
  e.Numero("importe", Datos.importe);
  e.Texto("moneda", Datos.moneda);
  e.Numero("ctz", Datos.ctz);
  e.Entero("tipoDocRec", Datos.tipoDocRec);
  e.Entero("nroDocRec", Datos.nroDocRec);
  e.Texto("tipoCodAut", Datos.tipoCodAut);
  e.Numero("codAut", Datos.codAut);
  Json = e.Terminar();
}

void GenerarBase64QRFE(const TQRFE& Datos, QString& Base64) {
  QString json;
  GenerarJSONQRFE(Datos, json);
  Base64 = QString::fromLatin1(json.toUtf8().toBase64());
}

void GenerarURLQRAfip(const TQRFE& Datos, QString& Url) {
  QString base64;
  GenerarBase64QRFE(Datos, base64);
  Url = QStringLiteral("https://") + HostPaginaQR() + QStringLiteral("/fe/qr/?p=") + base64;
}
