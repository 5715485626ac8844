#pragma once
// A sale handed to the second-generation Epson document routine as the engine hands it: the
// lines, customer, sellers and company as in-memory tables, the company and settings at known
// values, the stand-in's Epson network printer on 127.0.0.1 as IPImpresora, and the routine's
// pauses recorded instead of waited.

#include "data/currency.h"
#include "platform/memtable.h"
#include "tests/impresora-fiscal-local/controlador/globales_comprobante_prueba.h"
#include "tests/support/entorno.h"
#include "tools/impresora-fiscal-local/http_epson.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class ComprobanteEpson2G : public EntornoDatos {
protected:
  void SetUp() override;
  void TearDown() override;

  // One sale line at a gross unit price; rTotal, rNeto follow from it.
  struct TLinea {
    QString Nombre = {};
    double Cantidad = 1, PrecioU = 121, PorcIVA = 21, PorcDGR = 0, ImpInterno = 0, Descuentos = 0, Promociones = 0;
    QString Codigo = QStringLiteral("P001");
    QString Ean = {};
    QString Leyenda = {};
    QString PromocionConImpuestos = QStringLiteral("F");
  };
  void AgregarLinea(const TLinea& l);
  // The customer (code "C01", address "Av. Siempre Viva 742", town "Rosario"); without Documento
  // the table has no sDocumento column at all.
  void FijarCliente(const QString& RazonSocial, const QString& CondicionIVA, const QString& CUIT = "20-12345678-6",
                    std::optional<QString> Documento = std::nullopt);
  void AgregarVendedor(const QString& Apellido, const QString& Nombre);
  void FijarCondicionEmpresa(const QString& CondicionIVA);

  struct TPedido {
    QString Tipo = QStringLiteral("FCB");
    bool NotaCredito = false;
    bool CuentaCorriente = false;
    double Tarjeta = 0, MercadoPago = 0, Efectivo = 0, Transferencia = 0, Cheque = 0, QRBind = 0, SuperPos = 0;
    QString Asociado = {};
    double MontoCuentaCorriente = 0;
  };
  struct TResultado {
    QString Error;  // empty when the routine returned
    int Numero = -1;
    bool Impreso = false;
  };
  TResultado Imprimir(const TPedido& Pedido);

  // What the printer received: the command codes in order, and the fields of the n-th request.
  QStringList Comandos() const;
  QStringList Campos(int Indice) const;
  // The fields of the first request of that command.
  QStringList CamposDe(const QString& Comando) const;
  QStringList Log() const;

  TImpresoraEpsonHttp Impresora;
  std::unique_ptr<TMemTable> Renglones, Clientes, Vendedores, Empresa;
  std::vector<int> Pausas;
  std::optional<TGlobalesComprobante> Globales;
};
