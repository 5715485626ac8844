#pragma once
// The customer display state: the one JSON document the display page (and the kitchen display,
// the price checker, the remote terminals) redraws itself from, and the probe of the display's
// advertising pictures.
//
// The document reads the main window through TFuenteCustomerDisplay only; the main window
// implements it in app/, tests fake it. Everything here runs on the main thread, except the
// picture probe's HTTP requests, which run on a worker thread of their own (see
// TCustomerDisplay::DescargarImagenes).

#include "sale/promotions/upanelpromociones.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class QThread;
class TMemTable;
class TRengVentas;

// Which of the sale screen's totals panels show (pnlTotalNeto, pnlTotalDescuentos,
// pnlTotalImpuestos, pnlTotal).
struct TPanelesTotalesCD {
  bool Neto = false;
  bool Descuentos = false;
  bool Impuestos = false;
  bool Total = false;
};

// The weather panel's captions (lblLocalidad, lbltempmin, lbltempmax, lbltempactual, lblClima).
struct TClimaCD {
  QString Ciudad, Minima, Maxima, Temperatura, Estado;
};

// The cash payment in progress, as display texts (amount formatted, currency symbol added):
// the amount to collect, the amount handed over and the change. Empty while no payment window
// is open.
struct TEfectivoCD {
  QString Total, Efectivo, Vuelto;
};

// The card payment in progress: the captions of the card window's total, chosen card and
// payment description. Empty while that window is not open.
struct TTarjetaCD {
  QString Total, Tarjeta, Cuotas;
};

// What the document reads of the main window. Every table is the window's own in-memory table;
// the document moves their current rows (Vendedores, Clientes, Productos, Empresas are looked up
// by id and left on the found row) and clears the filter of Promociones.
class TFuenteCustomerDisplay {
public:
  virtual ~TFuenteCustomerDisplay() = default;

  // The sale's lines in creation order (TVentaEnCurso::Renglones()).
  virtual std::vector<TRengVentas*> Renglones() = 0;
  // The promotion panels as the sale screen last showed them (Leyenda is the title, Importe the
  // body text).
  virtual std::vector<TEntradaPanelPromocion> PanelesPromocion() = 0;
  // A table other than the counter is on screen.
  virtual bool MesaEnPantalla() = 0;
  virtual TPanelesTotalesCD PanelesTotales() = 0;

  // The current row of Clientes is the sale's customer.
  virtual TMemTable& Clientes() = 0;
  virtual TMemTable& Productos() = 0;
  virtual TMemTable& ProductosExtendido() = 0;
  virtual TMemTable& Vendedores() = 0;
  virtual TMemTable& Promociones() = 0;
  virtual TMemTable& Empresas() = 0;
  // The open orders the document shows; it reloads this table on every document that carries
  // the orders section.
  virtual TMemTable& tblPedidosKVS() = 0;

  virtual TClimaCD Clima() = 0;
  // Payment state 1: the address of the point of sale's Mercado Pago QR picture.
  virtual QString URLQRMercadoPago() = 0;
  // Payment state 2 and 3 (empty texts when the window of that state is not open).
  virtual TEfectivoCD Efectivo() = 0;
  virtual TTarjetaCD Tarjeta() = 0;
};

// The number 12.5 as "12.5000": four decimals, a point, never the process locale.
QString NumeroCuatroDecimales(double Valor);

class TCustomerDisplay {
public:
  // The document as compact JSON. EstadoPago is the main window's EstadoCustomerDisplay (1 QR,
  // 2 cash, 3 card; any other value adds no payment key); the four amounts are the sale's net,
  // its discounts (negative), taxes and total. Returns the empty text when serialising or logging
  // fails; a failing query or a column read without a presence check raises (Excepcion) after
  // the local tables were freed.
  static QString GenerarJSON(TFuenteCustomerDisplay& Fuente, int EstadoPago, double Neto, double Descuentos,
                             double Impuestos, double Total);

  // Starts a probe of the display pictures and returns at once. The base address is the
  // installation setting UrlImagenesPantallaCliente (empty: no request is made and nothing
  // changes); picture n (1 to 11) is base + Empresas.id + "-" + n + ".png", read from
  // Fuente.Empresas() here, on the calling (main) thread.
  //
  // The eleven HEAD requests run one after another on a worker thread, each on a fresh
  // connection, 3 s to connect and 5 s in all; only status 200 counts. Only one probe runs at a
  // time: a call while one runs is ignored (logged) and returns false. The result is applied on
  // the main thread: ImagenesPublicidad() is replaced whole (pictures 1 to 10 found, each with
  // "?" + a new GUID), FondoPromociones() takes picture 11 when found and keeps its address
  // otherwise. Then SondaImagenesCD() emits ImagenesCambiadas() when either value differs from
  // before (the caller asks for a display update), and Terminada() in every case.
  static bool DescargarImagenes(TFuenteCustomerDisplay& Fuente);
};

// Addresses of advertising pictures 1 to 10 found by the last probe, in number order; empty
// until the first probe ends. Main thread only.
QStringList ImagenesPublicidad();
// Address of picture 11, the promotions background: empty until a probe finds it. Main thread.
QString FondoPromociones();
// Whether a probe has ended since the start (the document writes an empty "publicidad" before).
bool ImagenesPublicidadSondeadas();

// The notifier of the picture probe: lives on the main thread, its signals arrive there.
class TSondaImagenesCD : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  // Waits for a running probe (Detener).
  ~TSondaImagenesCD() override;
  // A probe runs now.
  bool EnCurso() const;
  // Asks a running probe to stop after its current request and waits for it (at most that
  // request's 5 s). Called at program end; the result of a stopped probe is dropped.
  void Detener();

signals:
  // A probe changed ImagenesPublicidad() or FondoPromociones(): C's feed turns this into a
  // broadcast request with origin "Imagenes de pantalla al cliente".
  void ImagenesCambiadas();
  // A probe ended (changed or not).
  void Terminada();

private:
  friend class TCustomerDisplay;
  friend void OlvidarImagenesCD();
  QThread* m_hilo = nullptr;  // the running probe, nullptr between probes
};

TSondaImagenesCD& SondaImagenesCD();

// Back to the start state (no probe run, no addresses): for tests. Waits for a running probe.
void OlvidarImagenesCD();
