#pragma once
// The online store's two background threads. TProductosTiendaNube brings the store's products
// into Productos and Familias (one local product per variant, matched by SKU); TTiendaNube turns
// every paid order not yet downloaded into a delivery order, marks it "Descargada" in the store
// and alerts the operator.
//
// Each thread checks every second (the pacing seam) whether a pass is due: Pendiente (true at
// start, raised again by the main window's clock) with /RecibirPedidosDeTiendaNube on and the
// company's access token and store id set. No pass runs while UrlApiTiendaNube is empty; that is
// logged once. The token goes only to that address: a next page elsewhere is not followed.
//
// Both threads write through the program's database routines on their own connection; only the
// alert and the in-memory refresh run on the main thread, and a stop request gives up on them.

#include "platform/json.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>

// What a pass needs, copied at its start under CriticalSectionDatosEmpresa.
struct TAccesoTiendaNube {
  QString Base;        // UrlApiTiendaNube without a trailing "/"
  QString Usuario;     // the store id
  QString Token;
  QString Aplicacion;  // the integration's id, for the User-Agent
  bool Recibir = false;
  int ListaDePrecios = 1;
  QString RubroGenerico;
  int ClienteGenerico = 1;
  QString Empresa;
};
TAccesoTiendaNube CopiarAccesoTiendaNube();

// The next page's URL of a "Link" header: the text between "<" and ">" of its first piece that
// holds rel="next"; empty when there is none.
QString SiguientePaginaTiendaNube(const QByteArray& Link);
// Whether the URL has the scheme, host and port of the store's address.
bool MismoOrigenTiendaNube(const QString& Url, const QString& Base);
// The store's time with its offset ("2025-06-02T10:00:00-03:00") as UTC ISO-8601 text; raises
// on a text that is not such a time.
QString FechaTiendaNubeAUTC(const QString& Texto);

class THiloTiendaNube : public QThread {
public:
  explicit THiloTiendaNube(QObject* Padre = nullptr);
  ~THiloTiendaNube() override;
  THiloTiendaNube(const THiloTiendaNube&) = delete;
  THiloTiendaNube& operator=(const THiloTiendaNube&) = delete;

  std::atomic<bool> Pendiente{true};
  // Asks the loop to end; any thread.
  void Detener() { m_detener.store(true); }
  bool DetencionPedida() const { return m_detener.load(); }

  // One check of the loop: runs a pass when one is due; true when it ran. run() calls it every
  // second; a test may call it on its own thread.
  bool Revisar();
  // One download with the given access, whatever Pendiente says.
  virtual void Pasada(const TAccesoTiendaNube& Acceso) = 0;

protected:
  void run() override;
  // Runs f on the main thread while this thread waits; false when the call was given up.
  bool EnPrincipal(const std::function<void()>& f, const QString& Nombre);

private:
  std::atomic<bool> m_detener{false};
  bool m_sinDireccionAvisado = false;
};

class TTiendaNube : public THiloTiendaNube {
public:
  explicit TTiendaNube(QObject* Padre = nullptr) : THiloTiendaNube(Padre) {}
  ~TTiendaNube() override;

  // Main thread, after each imported order: the built alert of a new delivery order.
  std::function<void()> AvisarPedidoTiendaNube;

  void Pasada(const TAccesoTiendaNube& Acceso) override;
  // Imports one order of the store's list: true when its rows were stored now. An order already
  // downloaded or stored is skipped (false, Error empty); a failure stores nothing (false, Error).
  bool ImportarPedido(const TAccesoTiendaNube& Acceso, const TJsonValor& Pedido, QString& Error);
};

class TProductosTiendaNube : public THiloTiendaNube {
public:
  explicit TProductosTiendaNube(QObject* Padre = nullptr) : THiloTiendaNube(Padre) {}
  ~TProductosTiendaNube() override;

  // The quoted ids of the products written by the last download, over all its pages.
  QStringList IdsModificados;
  // Main thread, after a download, with IdsModificados joined by ",".
  std::function<void(const QString& Ids)> RefrescarProductosTiendaNube;

  void Pasada(const TAccesoTiendaNube& Acceso) override;
  // Fetches one page and imports its variants; the next page's URL, empty at the end.
  QString DescargarPagina(const TAccesoTiendaNube& Acceso, const QString& Url);
  // Imports one variant; true when the product was written. Raises on a failure.
  bool ImportarVariante(const TAccesoTiendaNube& Acceso, const TJsonValor& Producto, const TJsonValor& Variante);
};
