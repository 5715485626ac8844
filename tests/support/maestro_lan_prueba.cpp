/*
 * Turns described orders into the JSON list and hands it out by two independent paths: the GET
 * route answers the document last stored, while the websocket sends only the text passed to it.
 * Pushing a list therefore leaves the next GET's reply unchanged. One mutex guards the stored
 * document and the GET counter, which the route's handler and the test both use.
 */
#include "tests/support/maestro_lan_prueba.h"

#include "platform/json.h"
#include "sync/ucodec.h"

namespace {
// With cuatro, 3 is written as 3.0000; without it, 3 becomes the integer 3 and 2.5 stays a double.
// The whole-number test casts to qint64, so v must fit in that range.
void Numero(TEscritorJson& j, double v, bool cuatro) {
  if (cuatro) j.NumeroExacto(QString::number(v, 'f', 4));
  else if (v == double(qint64(v))) j.Entero(qint64(v));
  else j.Double(v);
}
}  // namespace

QByteArray ListaPedidosMaestro(const std::vector<TPedidoMaestroLAN>& Pedidos, bool CuatroDecimales) {
  TEscritorJson j;
  j.IniciarObjeto().Clave(QStringLiteral("pedidos")).IniciarArreglo();
  for (const TPedidoMaestroLAN& p : Pedidos) {
    j.IniciarObjeto();
    j.Clave(QStringLiteral("id")).Texto(p.id);
    j.Clave(QStringLiteral("imesa"));
    Numero(j, p.Mesa, CuatroDecimales);
    j.Clave(QStringLiteral("iestado"));
    Numero(j, p.Estado, CuatroDecimales);
    j.Clave(QStringLiteral("idcliente")).Texto(p.idCliente);
    j.Clave(QStringLiteral("idvendedor")).Texto(p.idVendedor);
    j.Clave(QStringLiteral("items")).IniciarArreglo();
    int linea = 0;
    for (const TItemMaestroLAN& i : p.Items) {
      j.IniciarObjeto();
      j.Clave(QStringLiteral("id")).Texto(i.id);
      j.Clave(QStringLiteral("idpedido")).Texto(p.id);
      // The master's own line numbers, which the client does not keep.
      j.Clave(QStringLiteral("idnumlinea"));
      // Numbers run 10, 15, 20 and restart at 10 for each order.
      Numero(j, 10 + 5 * linea++, CuatroDecimales);
      j.Clave(QStringLiteral("idproducto")).Texto(i.idProducto);
      j.Clave(QStringLiteral("snombre")).Texto(i.Nombre);
      j.Clave(QStringLiteral("rcantidad"));
      Numero(j, i.Cantidad, CuatroDecimales);
      j.Clave(QStringLiteral("rpreciou"));
      Numero(j, i.PrecioU, CuatroDecimales);
      j.Clave(QStringLiteral("opcionales")).IniciarArreglo().TerminarArreglo();
      j.TerminarObjeto();
    }
    j.TerminarArreglo();
    j.TerminarObjeto();
  }
  j.TerminarArreglo().TerminarObjeto();
  return j.Resultado();
}

TMaestroLANPrueba::TMaestroLANPrueba() {
  m_servidor.Servidor().Get("/api/mesas-websocket", [this](const httplib::Request&, httplib::Response& res) {
    std::lock_guard<std::mutex> l(m_mutex);
    ++m_pedidos;
    res.set_content(m_documento.toStdString(), "application/json");
  });
  m_servidor.Iniciar();
}

// Stops the server before the members go: the mutex and document its handler uses are destroyed
// ahead of m_servidor, which is declared first.
TMaestroLANPrueba::~TMaestroLANPrueba() { m_servidor.Detener(); }

void TMaestroLANPrueba::Documento(const QByteArray& Json) {
  std::lock_guard<std::mutex> l(m_mutex);
  m_documento = Json;
}

QString TMaestroLANPrueba::Url(const QString& Ruta) const { return m_servidor.Url(Ruta); }

int TMaestroLANPrueba::Pedidos() const {
  std::lock_guard<std::mutex> l(m_mutex);
  return m_pedidos;
}

void TMaestroLANPrueba::EnviarEmpaquetado(const QString& Texto) {
  QByteArray gz;
  ComprimirGZip(Texto.toUtf8(), gz);
  // Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
  m_ws.EnviarTexto(QString::fromLatin1(gz.toBase64()));
}

void TMaestroLANPrueba::EnviarBinarioEmpaquetado(const QString& Texto) {
  QByteArray gz;
  ComprimirGZip(Texto.toUtf8(), gz);
  m_ws.EnviarBinario(gz);
}

QString TMaestroLANPrueba::ConsultaApertura() const {
  const QStringList c = m_ws.Consultas();
  return c.isEmpty() ? QString() : c.last();
}
