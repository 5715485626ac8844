#pragma once
// The engine's tables of a sale as the fiscal document routines read them, in memory: the lines,
// the customer, the sellers and the company, with the columns the routines read and nothing else.

#include "platform/memtable.h"

#include <QString>
#include <QVariant>

#include <memory>

// One sale line; the amounts as the engine keeps them (rTotal gross after the line's reductions).
struct TRenglonPrueba {
  QString sNombre = QStringLiteral("Pan");
  double rCantidad = 1;
  double rPrecioU = 121;
  double rPorcIVA = 21;
  double rPorcDGR = 0;
  double rValorImpInterno = 0;
  double rTotal = 121;
  double rDescuentos = 0;
  double rPromociones = 0;
  double rNeto = 100;
  QString sEan;
  QString sCodProducto = QStringLiteral("P1");
  int idProducto = 1;
  QString sLeyendaTicket;
  QString bPromocionConImpuestos = QStringLiteral("F");
};

inline std::unique_ptr<TMemTable> TablaRenglones(std::initializer_list<TRenglonPrueba> Renglones, bool ConEan = true) {
  auto t = std::make_unique<TMemTable>();
  using T = TTipoCampo;
  t->AddFieldDef("sNombre", T::Texto, 100);
  for (const char* c : {"rCantidad", "rPrecioU", "rPorcIVA", "rPorcDGR", "rValorImpInterno", "rTotal", "rDescuentos",
                        "rPromociones", "rNeto"})
    t->AddFieldDef(c, T::Flotante);
  if (ConEan) t->AddFieldDef("sEan", T::Texto, 20);
  t->AddFieldDef("sCodProducto", T::Texto, 20);
  t->AddFieldDef("idProducto", T::Entero);
  t->AddFieldDef("sLeyendaTicket", T::Texto, 60);
  t->AddFieldDef("bPromocionConImpuestos", T::Texto, 1);
  t->CreateTable();
  t->Open();
  for (const TRenglonPrueba& r : Renglones) {
    std::vector<QVariant> v = {r.sNombre, r.rCantidad, r.rPrecioU, r.rPorcIVA, r.rPorcDGR, r.rValorImpInterno,
                               r.rTotal, r.rDescuentos, r.rPromociones, r.rNeto};
    if (ConEan) v.push_back(r.sEan);
    v.insert(v.end(), {r.sCodProducto, r.idProducto, r.sLeyendaTicket, r.bPromocionConImpuestos});
    t->AgregarFila(std::move(v));
  }
  t->First();
  return t;
}

struct TClientePrueba {
  QString sCondicionIVA = QStringLiteral("Responsable Inscripto");
  QString sRazonSocial = QStringLiteral("Panaderia del Sur SRL");
  QString sDocumento;
  QString sCUIT = QStringLiteral("30-71234567-1");
  QString sCodCliente = QStringLiteral("7");
  QString sDomicilio = QStringLiteral("Calle 1");
  QString sLocalidad = QStringLiteral("Rosario");
};

inline TClientePrueba ConsumidorFinal() {
  TClientePrueba c;
  c.sCondicionIVA = QStringLiteral("Consumidor Final");
  c.sRazonSocial = QStringLiteral("Consumidor Final");
  c.sCUIT.clear();
  c.sCodCliente = QStringLiteral("1");
  return c;
}

// Without ConDocumento the table lacks the sDocumento column, as older customer tables do.
inline std::unique_ptr<TMemTable> TablaCliente(const TClientePrueba& c, bool ConDocumento = true, bool Vacia = false) {
  auto t = std::make_unique<TMemTable>();
  for (const char* campo : {"sCondicionIVA", "sRazonSocial", "sDocumento", "sCUIT", "sCodCliente", "sDomicilio",
                            "sLocalidad"})
    if (ConDocumento || QLatin1String(campo) != QLatin1String("sDocumento")) t->AddFieldDef(campo, TTipoCampo::Texto, 80);
  t->CreateTable();
  t->Open();
  if (!Vacia) {
    std::vector<QVariant> v = {c.sCondicionIVA, c.sRazonSocial};
    if (ConDocumento) v.push_back(c.sDocumento);
    v.insert(v.end(), {c.sCUIT, c.sCodCliente, c.sDomicilio, c.sLocalidad});
    t->AgregarFila(std::move(v));
  }
  t->First();
  return t;
}

// One or two sellers, positioned on the first ("Gomez, Ana").
inline std::unique_ptr<TMemTable> TablaVendedores(int Filas) {
  auto t = std::make_unique<TMemTable>();
  t->AddFieldDef("sApellido", TTipoCampo::Texto, 40);
  t->AddFieldDef("sNombre", TTipoCampo::Texto, 40);
  t->CreateTable();
  t->Open();
  if (Filas >= 1) t->AgregarFila({QStringLiteral("Gomez"), QStringLiteral("Ana")});
  if (Filas >= 2) t->AgregarFila({QStringLiteral("Perez"), QStringLiteral("Luis")});
  t->First();
  return t;
}

inline std::unique_ptr<TMemTable> TablaEmpresa(const QString& CondicionIVA = QStringLiteral("Responsable Inscripto")) {
  auto t = std::make_unique<TMemTable>();
  t->AddFieldDef("sCondicionIVA", TTipoCampo::Texto, 40);
  t->CreateTable();
  t->Open();
  t->AgregarFila({CondicionIVA});
  t->First();
  return t;
}
