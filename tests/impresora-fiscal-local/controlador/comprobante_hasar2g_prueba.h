#pragma once
// The sale document on the stand-in's network Hasar printer, over real HTTP on 127.0.0.1: small
// in-memory tables for the lines, the customer, the sellers and the catalogue, the company's
// values a document reads, and what the printer received, in order.

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_impresion.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "fiscal/ImpresoraFiscalComponent.h"
#include "fiscal/ucomprobantefiscal.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "settings/variables_configuracion.h"
#include "tests/impresora-fiscal-local/controlador/globales_comprobante_prueba.h"
#include "tests/support/entorno.h"
#include "tools/impresora-fiscal-local/http_hasar.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <optional>

// One sale line; what is not given is what a plain line of the catalogue carries.
struct TRenglonHasar {
  QString Nombre = QStringLiteral("Yerba 1kg");
  double Cantidad = 1;
  double Neto = 100;   // rNeto: the line without its taxes
  double Total = 121;  // rTotal
  double PorcIVA = 21;
  double PorcDGR = 0;
  double ImpInterno = 0;
  QVariant Descuentos{};  // rDescuentos, null unless given
  double Promociones = 0;
  QString Ean{};
  QString CodProducto = QStringLiteral("P1");
  QVariant IdProducto = 1;
  QString Leyenda{};
  QString PromocionConImpuestos = QStringLiteral("T");
};

// One call of the routine; the amounts are those of the engine's fields.
struct TVentaHasar {
  QString Tipo = QStringLiteral("FCB");
  bool NotaCredito = false;
  bool CuentaCorriente = false;
  double Tarjeta = 0;
  double MercadoPago = 0;
  double Efectivo = 121;
  double MontoCuentaCorriente = 0;
  double CashOut = 0;
};

struct TResultadoHasar {
  int Numero = -1;
  bool Impreso = false;
  std::optional<QString> Error;  // the message raised, when the routine failed
};

class ComprobanteHasar2G : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    ASSERT_TRUE(Impresora.Iniciar()) << Impresora.Error().toStdString();
    IPImpresora = Impresora.Direccion();
    m_globales.emplace();
    iCantidadDecimales = 2;
    EstablecerSeparadoresRegionales({QLatin1Char(','), QLatin1Char('.'), QLatin1Char('/'), QLatin1Char(':')});
    // The busy printer's polls are counted, not waited.
    EstablecerPausa([](int) {});
    CrearTablas();
    ClienteCon(QStringLiteral("Consumidor Final"), QStringLiteral("Consumidor Final"));
  }
  void TearDown() override {
    Impresora.Detener();
    RestablecerPausa();
    RestablecerSeparadoresRegionales();
    EstablecerHostImpresoraFiscal({});
    m_globales.reset();
    EntornoDatos::TearDown();
  }

  void CrearTablas() {
    Renglones.ClearFieldDefs();
    for (const char* c : {"sNombre", "sEAN", "sCodProducto", "sLeyendaTicket", "bPromocionConImpuestos"})
      Renglones.AddFieldDef(QLatin1String(c), TTipoCampo::Texto, 100);
    for (const char* c : {"rCantidad", "rPrecioU", "rPorcIVA", "rPorcDGR", "rValorImpInterno", "rTotal", "rDescuentos",
                          "rPromociones", "rNeto"})
      Renglones.AddFieldDef(QLatin1String(c), TTipoCampo::Flotante);
    Renglones.AddFieldDef(QStringLiteral("idProducto"), TTipoCampo::Entero);
    Renglones.CreateTable();
    Renglones.Open();

    Vendedores.AddFieldDef(QStringLiteral("sApellido"), TTipoCampo::Texto, 50);
    Vendedores.AddFieldDef(QStringLiteral("sNombre"), TTipoCampo::Texto, 50);
    Vendedores.CreateTable();
    Vendedores.Open();
    Vendedores.AgregarFila({QStringLiteral("Pérez"), QStringLiteral("Ana")});

    Productos.AddFieldDef(QStringLiteral("id"), TTipoCampo::Entero);
    Productos.AddFieldDef(QStringLiteral("sNombre"), TTipoCampo::Texto, 100);
    Productos.AddFieldDef(QStringLiteral("rCantidadUMX"), TTipoCampo::Flotante);
    Productos.AddFieldDef(QStringLiteral("sUnidadUMX"), TTipoCampo::Texto, 50);
    Productos.CreateTable();
    Productos.Open();
  }

  void Renglon(const TRenglonHasar& r) {
    Renglones.AgregarFila({r.Nombre, r.Ean, r.CodProducto, r.Leyenda, r.PromocionConImpuestos, r.Cantidad,
                           r.Cantidad == 0 ? 0.0 : r.Total / r.Cantidad, r.PorcIVA, r.PorcDGR, r.ImpInterno, r.Total,
                           r.Descuentos, r.Promociones, r.Neto, r.IdProducto});
  }

  // The customer table holds one row; sDocumento is a column only when given.
  void ClienteCon(const QString& Condicion, const QString& RazonSocial, const QString& CUIT = {},
                  const std::optional<QString>& Documento = std::nullopt, const QString& Domicilio = {},
                  const QString& Localidad = {}) {
    Cliente.Close();
    Cliente.ClearFieldDefs();
    for (const char* c : {"sCondicionIVA", "sRazonSocial", "sCUIT", "sCodCliente", "sDomicilio", "sLocalidad"})
      Cliente.AddFieldDef(QLatin1String(c), TTipoCampo::Texto, 100);
    if (Documento) Cliente.AddFieldDef(QStringLiteral("sDocumento"), TTipoCampo::Texto, 20);
    Cliente.CreateTable();
    Cliente.Open();
    std::vector<QVariant> fila{Condicion, RazonSocial, CUIT, QStringLiteral("C1"), Domicilio, Localidad};
    if (Documento) fila.push_back(*Documento);
    Cliente.AgregarFila(std::move(fila));
    Cliente.First();
  }

  TResultadoHasar Imprimir(const TVentaHasar& v = {}) {
    TResultadoHasar r;
    try {
      ImprimirComprobanteFiscalHasar2G(Productos, Renglones, Cliente, Vendedores, v.Tipo, v.NotaCredito,
                                       v.CuentaCorriente, v.Tarjeta, v.MercadoPago, v.Efectivo, v.MontoCuentaCorriente,
                                       v.CashOut, r.Numero, r.Impreso);
    } catch (const Excepcion& e) {
      r.Error = e.Mensaje();
    }
    return r;
  }

  // The commands the printer received, in order.
  QStringList Comandos() {
    QStringList c;
    for (const auto& e : Impresora.Servidor().Diario()) c << e.Nombre;
    return c;
  }
  // The members of the k-th request of that command (from 0), as sent.
  QJsonObject Peticion(const QString& Comando, int k = 0) {
    for (const auto& e : Impresora.Servidor().Diario()) {
      if (e.Nombre != Comando || k-- > 0) continue;
      return QJsonDocument::fromJson(e.Cuerpo).object().value(Comando).toObject();
    }
    ADD_FAILURE() << "no " << Comando.toStdString() << " request";
    return {};
  }
  QStringList Textos(const QString& Comando, const QString& Miembro) {
    QStringList t;
    for (const auto& e : Impresora.Servidor().Diario())
      if (e.Nombre == Comando)
        t << QJsonDocument::fromJson(e.Cuerpo).object().value(Comando).toObject().value(Miembro).toString();
    return t;
  }

  TImpresoraHasarHttp Impresora;
  TMemTable Productos, Renglones, Cliente, Vendedores;

private:
  std::optional<TGlobalesComprobante> m_globales;
};
