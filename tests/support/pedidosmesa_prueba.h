#pragma once
// The table-order routes' fixture: the HTTP server's fixture (a real encrypted database, the real
// server on 127.0.0.1) with Pedidos, PedidosItems, Pedidosstock and Clientes built from the
// cloud's model documents as the synchronisation builds them, the generic customer, the order
// routes installed, and a main window that records every hand-over it is asked, in order, and
// whether it ran on the main thread. Requests are sent from a thread of their own while the
// test's main thread runs the hand-overs.

#include "httpapi/uventanaprincipalhttp.h"
#include "platform/json.h"
#include "tests/support/servidor_api_prueba.h"

#include <QMutex>
#include <QStringList>
#include <memory>

// Every call the routes make of the main window ("RecargarMesa 3", "CerrarMesaEnMain 7" ...).
class TVentanaMesasGrabadora : public TVentanaPrincipalHTTP {
public:
  void RepintarMesas() override { Anotar(QStringLiteral("RepintarMesas")); }
  void RepintarMesasPorPedido() override { Anotar(QStringLiteral("RepintarMesasPorPedido")); }
  void RepintarMesa(int m) override { Anotar(QStringLiteral("RepintarMesa %1").arg(m)); }
  void BroadcastCustomerDisplay(const QString& l) override { Anotar(QStringLiteral("Display ") + l); }
  void MetodoVacio() override { Anotar(QStringLiteral("MetodoVacio")); }
  void RecargarMesa(int m) override { Anotar(QStringLiteral("RecargarMesa %1").arg(m)); }
  void ImprimirLineaPorPOSComanda(int m, const QString&) override { Anotar(QStringLiteral("Comanda %1").arg(m)); }
  void CerrarMesaEnMain(int m) override { Anotar(QStringLiteral("CerrarMesaEnMain %1").arg(m)); }
  void BorrarPedidoDeMesa(int m, int c) override { Anotar(QStringLiteral("BorrarPedidoDeMesa %1 %2").arg(m).arg(c)); }
  void AvisarNuevoPedido() override { Anotar(QStringLiteral("AvisarNuevoPedido")); }

  QStringList Llamadas() const;
  void Limpiar();
  // Calls that ran off the main thread (there must be none).
  int FueraDelHiloPrincipal() const;

private:
  void Anotar(const QString& Llamada);
  mutable QMutex m_mutex;
  QStringList m_llamadas;
  int m_fuera = 0;
};

class EntornoPedidosMesa : public EntornoApi {
protected:
  void SetUp() override;
  void TearDown() override;

  // The reply body parsed (a failed parse fails the test).
  static TJsonDocumento Json(const TRespuestaHttp& r);

  // The stored orders of a table in a comparable form, read from the file: per order its id,
  // state, origin and customer, then per item (by line) product, quantity, printed quantity and
  // the options' products.
  QString Mesa(int Numero);
  // Every row of the three order tables, as text.
  QString Foto();
  int Contar(const QString& Tabla, const QString& Donde = {});
  QString Valor(const QString& Sql);

  static inline const QString kClienteGenerico = QStringLiteral("c-generico");
  static inline const QByteArray kPar = "\"param_idvendedor\":\"v-1\",\"param_codigo\":\"4821\"";
  static inline const QByteArray kParLAN = "\"param_idvendedor\":\"kiosqueraml\",\"param_codigo\":\"9135\"";
  std::shared_ptr<TVentanaMesasGrabadora> Ventana;
};

// One item of a posted order.
struct TItemPrueba {
  TItemPrueba(const QString& producto, double cantidad = 1, const QString& id = {}, int linea = 1,
              const QStringList& opciones = {})
      : Producto(producto), Cantidad(cantidad), Id(id), Linea(linea), Opciones(opciones) {}
  QString Producto;
  double Cantidad;
  QString Id;
  int Linea;
  QStringList Opciones;  // the options' product ids
  double Impreso = -1;   // icantidadimpreso sent; -1 leaves the key out
};
// The body of a table order: {pair, "pedido": {"id", "imesa", ...Extra}, "items": [...], Arriba}.
// Extra and Arriba are members already written as JSON ("\"cerrar_mesa\":true").
QByteArray CuerpoPedidoMesa(int Mesa, const QString& Id, const QList<TItemPrueba>& Items, const QByteArray& Par,
                            const QByteArray& Arriba = {}, const QByteArray& Extra = {});
