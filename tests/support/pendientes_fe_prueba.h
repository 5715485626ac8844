#pragma once
// Pending electronic documents over the conversion fixture (tests/support/conversion_prueba.h: the
// e-invoicing charge fixture's point of sale 3 of kind 3, CAEA point of sale 7, the fake authority
// in process, the main window's side of the conversion recorded): sales stored as the checkout
// stores them, with their items and their cash movement, of every pending kind ("PSP", "NCP",
// uninformed and informed CAEA sales, voided and deleted ones, sales authorised by CAE), the
// Ventas table without its CAEA columns as an older model has it, and the role permissions of the
// operator "cajero", who holds every one until refused.
//
// Header-only: a test program that includes it links what cobro_fe_prueba.h needs.

#include "data/globales_estructuras.h"
#include "data/globales_textos.h"
#include "data/utabla.h"
#include "sync/umodelo.h"
#include "tests/support/conversion_prueba.h"
#include "tools/nube-local/modelo.h"

#include <QStringList>
#include <cmath>
#include <map>
#include <vector>

// One item of a seeded sale: the product (by code), quantity, unit price with VAT and its rate.
struct TItemPendientePrueba {
  QString Codigo = QStringLiteral("100");
  double Cantidad = 1;
  double Precio = 10;
  double PorcIVA = 21;
};

// A seeded sale. Empty or zero fields take the fixture's defaults: point of sale 3, the next
// number of its type, the final consumer "1", today at 10:00 local time, two items.
struct TVentaPendientePrueba {
  QString TipoDoc = QStringLiteral("PSP");
  int PV = 0;
  int PVCAEA = 0;            // a CAEA sale's point of sale (0: not a CAEA sale)
  qint64 Numero = 0;
  QString CAE, CAEFchVto;    // the CAE (or the CAEA) and its due date
  QString Informado;         // fCAEAInformado (ISO); empty: NULL
  QString Fecha;             // fDocumento (ISO UTC)
  QString CodigoCliente = QStringLiteral("1");
  bool Anulada = false;
  bool Borrada = false;
  int AplicStock = -1;
  std::vector<TItemPendientePrueba> Items = {{QStringLiteral("100"), 2, 10, 21}, {QStringLiteral("600"), 1, 15, 21}};
};

class EntornoPendientesFE : public EntornoConversion {
protected:
  void SetUp() override {
    EntornoConversion::SetUp();
    if (HasFatalFailure()) return;
    // The role permissions of the operator "cajero" (role "R1"), who holds every one until refused.
    const QString t = QStringLiteral("PermisosXRol");
    QString error;
    ASSERT_TRUE(EjecutarQuery(t, Modelo::SentenciaCrearTablaDesdeModelo(t, QString::fromUtf8(DocumentoModelo(t))), error))
        << error.toStdString();
    UsuarioLogin = QStringLiteral("cajero@prueba");
    Ejecutar(QStringLiteral("INSERT INTO Operadores (id, soperador, idrol, bactivo) VALUES ('o1', 'cajero', 'R1', 'T')"));
  }
  void TearDown() override {
    UsuarioLogin.clear();
    EntornoConversion::TearDown();
  }

  // Stores the sale, its items and its cash movement; its id.
  QString Pendiente(const TVentaPendientePrueba& v) {
    const QString id = QStringLiteral("dddddddd-0000-0000-0000-%1").arg(QString::number(++m_ventas).rightJustified(12, QLatin1Char('0')));
    const int pv = v.PV ? v.PV : kPuntoVenta;
    const qint64 numero = v.Numero ? v.Numero : ++m_numeros[v.TipoDoc];
    const QString fecha = v.Fecha.isEmpty() ? FechaPendiente(10) : v.Fecha;
    auto texto = [](const QString& t) { return t.isEmpty() ? QStringLiteral("NULL") : QuotedStr(t); };
    double neto = 0, impuestos = 0, bruto = 0;
    int linea = 0;
    for (const TItemPendientePrueba& i : v.Items) {
      const double total = Redondear(i.Cantidad * i.Precio);
      const double netoLinea = Redondear(total / (1 + i.PorcIVA / 100));
      const double iva = Redondear(total - netoLinea);
      neto += netoLinea;
      impuestos += iva;
      bruto += total;
      ++linea;
      Ejecutar(QStringLiteral("INSERT INTO Ventasitems (id, idventa, idempresa, idnumlinea, idtipodoc, idpv, idnumdoc, "
                              "idproducto, rcantidad, rpreciou, rneto, rdescuentos, rpromociones, rimpuestos, rporciva, "
                              "rporcdgr, rporcotrosimpuestos, rtotal, rcostou, soperadorcreacion, fcreacion) VALUES "
                              "(%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, 0, 0, %12, %13, 0, 0, %14, 1, 'cajero', %15)")
                   .arg(QuotedStr(id + QStringLiteral("-") + QString::number(linea)), QuotedStr(id), QuotedStr(kIdEmpresa))
                   .arg(linea)
                   .arg(QuotedStr(v.TipoDoc))
                   .arg(pv)
                   .arg(numero)
                   .arg(QuotedStr(IdProducto(i.Codigo)), FormatearNumeroSQL(i.Cantidad), FormatearNumeroSQL(i.Precio),
                        FormatearNumeroSQL(netoLinea), FormatearNumeroSQL(iva), FormatearNumeroSQL(i.PorcIVA),
                        FormatearNumeroSQL(total), QuotedStr(fecha)));
    }
    QStringList columnas = {"id", "idempresa", "idtipodoc", "idpv", "idnumdoc", "idcliente", "docnro", "fdocumento",
                            "fcarga", "rtotneto", "rtotdescuento", "rtotpromociones", "rtotimpuestos", "rtotbruto",
                            "rtotsaldo", "scodvendedor", "scondventa", "banulado", "cae", "caefchvto", "iaplicstock",
                            "soperadorcreacion", "fcreacion", "deletedon"};
    QStringList valores = {QuotedStr(id), QuotedStr(kIdEmpresa), QuotedStr(v.TipoDoc), QString::number(pv),
                           QString::number(numero), QuotedStr(IdCliente(v.CodigoCliente)), QStringLiteral("'99999999'"),
                           QuotedStr(fecha), QuotedStr(fecha), FormatearNumeroSQL(Redondear(neto)), QStringLiteral("0"),
                           QStringLiteral("0"), FormatearNumeroSQL(Redondear(impuestos)), FormatearNumeroSQL(Redondear(bruto)),
                           QStringLiteral("0"), QStringLiteral("'1'"), QStringLiteral("'CDO'"),
                           v.Anulada ? QStringLiteral("'T'") : QStringLiteral("'F'"), texto(v.CAE), texto(v.CAEFchVto),
                           QString::number(v.AplicStock), QStringLiteral("'cajero'"), QuotedStr(fecha),
                           v.Borrada ? QuotedStr(fecha) : QStringLiteral("NULL")};
    if (ConColumnasCAEA()) {
      columnas << QStringLiteral("idpvcaea") << QStringLiteral("fcaeainformado");
      valores << QString::number(v.PVCAEA) << texto(v.Informado);
    }
    Ejecutar(QStringLiteral("INSERT INTO Ventas (%1) VALUES (%2)").arg(columnas.join(QLatin1Char(',')), valores.join(QLatin1Char(','))));
    Ejecutar(QStringLiteral("INSERT INTO Movcaja (id, idempresa, idpv, fmovimiento, rimporte, stipomovcaja, idventa, "
                            "scondpago, banulado, soperadorcreacion) VALUES (%1, %2, %3, %4, %5, 'VENTA CONTADO', %6, "
                            "'EFECTIVO', 'F', 'cajero')")
                 .arg(QuotedStr(id + QStringLiteral("-pago")), QuotedStr(kIdEmpresa))
                 .arg(pv)
                 .arg(QuotedStr(fecha), FormatearNumeroSQL(Redondear(bruto) * -v.AplicStock), QuotedStr(id)));
    return id;
  }

  // A CAEA sale of the fixture's CAEA point of sale, pending or informed.
  QString CAEAPendiente(const QString& CAEA, const QString& Fecha, qint64 Numero = 0, bool Anulada = false) {
    TVentaPendientePrueba v;
    v.TipoDoc = QStringLiteral("FCB");
    v.PVCAEA = kPuntoVentaCAEA;
    v.CAE = CAEA;
    v.CAEFchVto = QStringLiteral("20260315");
    v.Fecha = Fecha;
    v.Numero = Numero;
    v.Anulada = Anulada;
    return Pendiente(v);
  }
  // A sale authorised by CAE.
  QString ConCAE(const QString& Fecha = {}) {
    TVentaPendientePrueba v;
    v.TipoDoc = QStringLiteral("FCB");
    v.CAE = QStringLiteral("76123456789012");
    v.CAEFchVto = QStringLiteral("20260320");
    v.Fecha = Fecha;
    return Pendiente(v);
  }

  // Today (the fixed clock's day) at that local hour, as the stored ISO UTC text.
  QString FechaPendiente(int Hora, int Dias = 0) const {
    return FechaAISOUTC(TFechaHora::DesdeQDateTime(Ahora()).SoloFecha().SumarDias(Dias).SumarHoras(Hora));
  }

  // Ventas as an older model has it: without idPVCAEA and fCAEAInformado.
  void QuitarColumnasCAEA() {
    for (const char* c : {"idpvcaea", "fcaeainformado"}) Ejecutar(QStringLiteral("ALTER TABLE Ventas DROP COLUMN %1").arg(QLatin1String(c)));
    OlvidarListasColumnas();
    (void)CreaEstructuraEnStringList(QStringLiteral("Ventas"));
  }
  bool ConColumnasCAEA() {
    QStringList c;
    return CreaEstructuraEnStringList(QStringLiteral("Ventas"), c) && c.contains(QStringLiteral("idpvcaea"));
  }

  // The operator's role refuses a permission.
  void NegarPermiso(const QString& Permiso) {
    Ejecutar(QStringLiteral("INSERT INTO PermisosXRol (id, idrol, spermiso, bpermitido) VALUES (%1, 'R1', %2, 'F')")
                 .arg(QuotedStr(QStringLiteral("p-") + Permiso), QuotedStr(Permiso)));
  }

  // A column of one sale.
  QVariant DeVenta(const QString& Id, const QString& Columna) {
    return Valor(QStringLiteral("SELECT %1 FROM Ventas WHERE id=%2").arg(Columna, QuotedStr(Id)));
  }

private:
  static double Redondear(double v) { return std::round(v * 100.0) / 100.0; }
  int m_ventas = 0;
  std::map<QString, qint64> m_numeros;
};
