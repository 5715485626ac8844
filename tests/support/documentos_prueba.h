#pragma once
// The fixture of the printed documents: a company, point of sale and printer settings set to
// known values, a clock fixed at 14 March 2025 10:05:09 local time, the sale lines, customer and
// sellers as in-memory tables, and the golden files of tests/printing/dorados.
//
// A golden file is named <case>.<C|es_AR>.bin after the run's regional settings (the decimal
// separator and the time zone change the bytes). MOSTROVA_ACTUALIZAR_DORADOS=1 writes them
// instead of comparing; every golden file is then read back by tests/printing/decodificar_escpos.py.

#include "platform/memtable.h"
#include "tests/support/entorno.h"

#include <QByteArray>
#include <QString>
#include <memory>

class EntornoDocumentos : public EntornoDatos {
public:
  void SetUp() override;
  void TearDown() override;

  // One sale line (money columns as given, quantity, rates).
  struct TLinea {
    QString Nombre;
    double Cantidad = 1, PrecioU = 0, Total = 0, Neto = 0, Descuentos = 0, Promociones = 0, PorcIVA = 21, PorcDGR = 0,
           ImpInterno = 0;
    QString Codigo = QStringLiteral("P001");
    QString LeyendaTicket;
    QString PromocionConImpuestos = QStringLiteral("F");
    QString LeyendaComanda;
    QString idProducto = QStringLiteral("prod-1");
  };
  static TLinea Renglon(const QString& Nombre, double Cantidad, double PrecioU, double Total, double Neto,
                        double Descuentos = 0, double Promociones = 0);
  void AgregarLinea(const TLinea& l);
  // A line of a gross price with 21 % VAT.
  void AgregarLineaSimple(const QString& nombre, double cantidad, double precio);
  // Customer: name, code, VAT condition, CUIT; address "Av. Siempre Viva 742", town "Rosario".
  void FijarCliente(const QString& razonSocial, const QString& condicionIVA = QStringLiteral("Consumidor Final"),
                    const QString& cuit = QStringLiteral("20-12345678-6"));
  void AgregarVendedor(const QString& apellido, const QString& nombre);

  // Compares the bytes with the case's golden file (or writes it).
  void CompararConDorado(const QString& Caso, const QByteArray& Bytes);
  static QString CarpetaDorados();
  static QString SufijoRegional();

  std::unique_ptr<TMemTable> Renglones, Clientes, Vendedores;
};
