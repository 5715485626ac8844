#pragma once
// The kitchen orders' fixture: the documents' fixture (company, clock, settings, golden files)
// over a real encrypted database whose order, product, family and seller tables are built from
// the cloud's model documents, the main window's in-memory Productos, ProductosExtendido and
// Vendedores loaded from it, the pacing at 0, and a scripted modal hook that answers in order and
// keeps every title and text. Network kitchen printers are names of the network list whose jobs
// are read back from the spooler folder (or delivered by the spooler to a raw listener).

#include "printing/ucomandas.h"
#include "sale/uventaencurso.h"
#include "tests/support/documentos_prueba.h"

#include <QList>
#include <QString>
#include <deque>
#include <memory>
#include <vector>

class EntornoComandas : public EntornoDocumentos {
public:
  void SetUp() override;
  void TearDown() override;

  // A product (id "prod-" + code) with its tags; iTag2 null when Tag2 < 0; family "fam-0".
  QString CrearProducto(const QString& Codigo, const QString& Nombre, int Tag, int Tag2 = -1,
                        const QString& idFamilia = QStringLiteral("fam-0"));
  void CrearFamilia(const QString& id, int Tag);
  // An option row of ProductosExtendido (type "O") that names the product idOpcion.
  QString CrearOpcion(const QString& idOpcion);
  void CrearVendedor(const QString& Codigo, const QString& Apellido, const QString& Nombre);
  // Reloads the in-memory tables from the database.
  void Recargar();

  // An order row; its id.
  struct TPedido {
    QString id;
    int Mesa = 0;
    QString Nombre, Observacion, CodVendedor, Domicilio;
    int Origen = 0;
  };
  QString CrearPedido(const TPedido& p);
  struct TItem {
    QString id;
    int Linea = 1;
    QString idProducto, Nombre, Concepto;
    double Cantidad = 1;
    QVariant Impreso;   // iCantidadImpreso; null by default
    QVariant bImpreso;  // null by default
    QVariant EsAdicional, RenglonPadre;
  };
  // An item of line Linea; iCantidadImpreso as given (null when invalid).
  static TItem Item(int Linea, const QString& idProducto, const QString& Nombre, double Cantidad,
                    const QVariant& Impreso = 0, const QString& Concepto = {});
  QString CrearItem(const QString& idPedido, const TItem& i);
  void CrearComponente(const QString& idPedido, int Linea, const QString& idProductoExtendido);
  double ValorItem(const QString& idItem, const QString& Columna);
  QString TextoItem(const QString& idItem, const QString& Columna);

  // Kitchen printer N on the network list (host "127.0.0.<50+N>", never contacted: its jobs are
  // read from the spooler folder).
  void ComanderaDeRed(int N);
  static QString HostComandera(int N);
  // The network jobs written since the last call, in order (their files removed).
  struct TTrabajo {
    QString Contenido, Host;
    QByteArray Datos;
  };
  std::vector<TTrabajo> Trabajos();
  // The jobs of one host among them.
  static std::vector<TTrabajo> De(const std::vector<TTrabajo>& Todos, const QString& Host);

  // Prints the order through ImprimirLineaPorPOSComanda with the fixture's tables.
  void Imprimir(int Mesa, const QString& idPedido = {}, bool EsCAEA = false);

  // A line of the sale in progress: a row of tblRenglones (the amounts as given) and, unless it is
  // an additional line (Padre set), its line component in Venta; nullptr for an additional line.
  struct TLineaVenta {
    int idRenglon = 1;
    QString Nombre;
    double Cantidad = 1, PrecioU = 0, Total = 0, Neto = 0, Descuentos = 0, Promociones = 0, Impuestos = 0, PorcIVA = 21;
    QString Padre;  // the idRenglon of the line an additional line belongs to
    QString Leyenda;
    QString idProducto = QStringLiteral("prod-1");
  };
  TRengVentas* AgregarLineaVenta(const TLineaVenta& l);
  // An option of a line (or of another option), excluded when Excluida.
  static TProductoOpcional& AgregarOpcion(TListaOpcionales& Lista, const QString& Nombre, double Cantidad,
                                          bool Excluida = false);

  TMemTable Productos, ProductosExtendido, VendedoresMain, Clientes, Operadores, Promociones, tblRenglones;
  std::unique_ptr<TVentaEnCurso> Venta;
  TUltimaVentaComanda Ultima;
  // The modal hook: each question recorded; answered with the next of Respuestas (Ok when none).
  std::vector<TSolicitudMensaje> Preguntas;
  std::deque<TBoton> Respuestas;
  std::function<void(const TSolicitudMensaje&)> AlPreguntar;
  std::vector<int> Pausas;
};
