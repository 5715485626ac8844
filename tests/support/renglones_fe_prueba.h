#pragma once
// What the tests of the e-invoicing requests hand to them and read back: a sale's rows and a
// customer's row as in-memory tables with the columns the builders read, and the envelope a
// client wrote, read with Qt's DOM (not with the code under test).
//
//   TRenglonesFE renglones;
//   renglones.Agregar(21, 100);                          // rate, net
//   renglones.Agregar(TRenglonFE{10.5, 50}.Descuento(5));
//   TClienteFE cliente("20-12345678-6", "", "Responsable Inscripto");
//   TSobreFE sobre(afip->UltimoPedido("FECAESolicitar"));
//   sobre.Texto("ImpNeto"); sobre.Todos("AlicIva");

#include "platform/memtable.h"

#include <QDomDocument>
#include <QList>
#include <QString>

// One sale row; the builders read money with four decimals, so the values are given as doubles.
struct TRenglonFE {
  TRenglonFE(double porcIVA = 21, double neto = 0) : PorcIVA(porcIVA), Neto(neto) {}
  double PorcIVA = 21;
  double Neto = 0;
  double Descuentos = 0;
  double Promociones = 0;
  double IIBB = 0;
  bool Exento = false;
  double ValorImpInterno = 0;
  double Cantidad = 1;
  double PercepcionIVA = 0;
  double ValorRG532923 = 0;
  double PrecioU = 0;
  double PorcDGR = 0;
  QString EAN, Codigo = QStringLiteral("P1"), Nombre = QStringLiteral("Producto");

  TRenglonFE& Descuento(double d) {
    Descuentos = d;
    return *this;
  }
  TRenglonFE& Promocion(double p) {
    Promociones = p;
    return *this;
  }
  TRenglonFE& ConIIBB(double v) {
    IIBB = v;
    return *this;
  }
  TRenglonFE& ComoExento() {
    Exento = true;
    return *this;
  }
  TRenglonFE& Interno(double valor, double cantidad) {
    ValorImpInterno = valor;
    Cantidad = cantidad;
    return *this;
  }
  TRenglonFE& Percepcion(double v) {
    PercepcionIVA = v;
    return *this;
  }
  TRenglonFE& RG5329(double v) {
    ValorRG532923 = v;
    return *this;
  }
};

// The sale's rows with the columns of the sale lines' structure that the builders read.
class TRenglonesFE : public TMemTable {
public:
  TRenglonesFE() {
    for (const char* c : {"rPorcIVA", "rNeto", "rDescuentos", "rPromociones", "rIIBB", "rValorImpInterno", "rCantidad",
                          "rPercepcionIVA", "__ValorRG532923", "rPrecioU", "rPorcDGR"})
      AddFieldDef(QLatin1String(c), TTipoCampo::Flotante);
    for (const char* c : {"__bIVAExento", "sEAN", "sCodProducto", "sNombre"})
      AddFieldDef(QLatin1String(c), TTipoCampo::Texto, 100);
    CreateTable();
    Open();
  }
  TRenglonesFE& Agregar(double porcIVA, double neto) { return Agregar(TRenglonFE(porcIVA, neto)); }
  TRenglonesFE& Agregar(const TRenglonFE& r) {
    AgregarFila({r.PorcIVA, r.Neto, r.Descuentos, r.Promociones, r.IIBB, r.ValorImpInterno, r.Cantidad, r.PercepcionIVA,
                 r.ValorRG532923, r.PrecioU, r.PorcDGR, r.Exento ? QStringLiteral("T") : QStringLiteral("F"), r.EAN,
                 r.Codigo, r.Nombre});
    return *this;
  }
};

// A customer's row, the table standing on it.
class TClienteFE : public TMemTable {
public:
  TClienteFE(const QString& cuit, const QString& documento, const QString& condicionIVA) {
    for (const char* c : {"sCUIT", "sDocumento", "sCondicionIVA"})
      AddFieldDef(QLatin1String(c), TTipoCampo::Texto, 100);
    CreateTable();
    Open();
    AgregarFila({cuit, documento, condicionIVA});
    First();
  }
};

// A request envelope as it went over the wire.
class TSobreFE {
public:
  explicit TSobreFE(const QByteArray& xml) : m_xml(xml) { m_legible = m_doc.setContent(xml, true); }
  bool Legible() const { return m_legible; }
  const QByteArray& Xml() const { return m_xml; }
  // Every element of that local name, in document order.
  QList<QDomElement> Todos(const QString& nombre) const {
    QList<QDomElement> r;
    Reunir(m_doc.documentElement(), nombre, r);
    return r;
  }
  bool Tiene(const QString& nombre) const { return !Todos(nombre).isEmpty(); }
  // The text of the first element of that name (under padre when given); a null QString when none.
  QString Texto(const QString& nombre) const {
    const QList<QDomElement> e = Todos(nombre);
    return e.isEmpty() ? QString() : e.first().text();
  }
  static QString Hijo(const QDomElement& padre, const QString& nombre) {
    for (QDomElement e = padre.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
      if ((e.localName().isEmpty() ? e.tagName() : e.localName()) == nombre) return e.text();
    return QString();
  }

private:
  static void Reunir(const QDomElement& nodo, const QString& nombre, QList<QDomElement>& r) {
    for (QDomElement e = nodo.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
      if ((e.localName().isEmpty() ? e.tagName() : e.localName()) == nombre) r << e;
      Reunir(e, nombre, r);
    }
  }
  QByteArray m_xml;
  QDomDocument m_doc;
  bool m_legible = false;
};
