#pragma once
// Converting pending sales and informing CAEA sales over the e-invoicing charge fixture
// (tests/support/cobro_fe_prueba.h): the main window's side (TVentanaPrincipalFE) played by a
// recorder over the fixture's tables and installed for each test, pending sales charged as the
// till charges them, and CAEA sales made from them under a CAEA the fake authority issued.
//
// Header-only: a test program that includes it links what cobro_fe_prueba.h needs.

#include "data/globales_balanza.h"
#include "einvoice/uafip.h"
#include "einvoice/ucaea.h"
#include "einvoice/uconvertirpsp.h"
#include "einvoice/uventanaprincipalfe.h"
#include "tests/support/cobro_fe_prueba.h"

#include <QMutex>
#include <atomic>
#include <functional>
#include <map>

// Records every call; the picker answers through AlSeleccionar (empty: cancel, 2).
class TVentanaFEPrueba : public TVentanaPrincipalFE {
public:
  TMemTable* TablaClientes = nullptr;
  std::map<QString, TMemTable*> Tablas;  // by lower-case name
  std::function<int(const QString& Titulo)> AlSeleccionar;

  TMemTable* Clientes() override { return TablaClientes; }
  TMemTable* TablaEnMemoria(const QString& Nombre) override {
    const auto it = Tablas.find(Nombre.toLower());
    return it == Tablas.end() ? nullptr : it->second;
  }
  void MostrarInformacion(const QString& Texto) override { Anotar(QStringLiteral("Informacion ") + Texto); }
  void LimpiarVenta() override { Anotar(QStringLiteral("LimpiarVenta")); }
  void LimpiarForm() override { Anotar(QStringLiteral("LimpiarForm")); }
  int SeleccionarCliente(const QString& Titulo) override {
    Anotar(QStringLiteral("SeleccionarCliente ") + Titulo);
    ++Selecciones;
    return AlSeleccionar ? AlSeleccionar(Titulo) : 2;
  }
  void DetenerInformarCAEA() override { Anotar(QStringLiteral("DetenerInformarCAEA")); }

  QStringList Llamadas() const {
    QMutexLocker l(&m_mutex);
    return m_llamadas;
  }
  void Olvidar() {
    QMutexLocker l(&m_mutex);
    m_llamadas.clear();
    Selecciones = 0;
  }
  std::atomic<int> Selecciones{0};

private:
  void Anotar(const QString& Llamada) {
    QMutexLocker l(&m_mutex);
    m_llamadas << Llamada;
  }
  mutable QMutex m_mutex;
  QStringList m_llamadas;
};

class EntornoConversion : public EntornoCobroFE {
protected:
  void SetUp() override {
    EntornoCobroFE::SetUp();
    if (HasFatalFailure()) return;
    ventana = std::make_shared<TVentanaFEPrueba>();
    ventana->TablaClientes = &Clientes;
    ventana->Tablas = {{QStringLiteral("empresas"), &Empresas},         {QStringLiteral("productos"), &Productos},
                       {QStringLiteral("productosextendido"), &ProductosExtendido},
                       {QStringLiteral("vendedores"), &Vendedores},     {QStringLiteral("ventas"), &Ventas},
                       {QStringLiteral("ventasitems"), &VentasItems},   {QStringLiteral("ventasstock"), &Ventasstock},
                       {QStringLiteral("movcaja"), &MovCaja},           {QStringLiteral("pedidos"), &Pedidos}};
    InstalarVentanaPrincipalFE(ventana);
    PreguntarCliente = false;
  }
  void TearDown() override {
    InstalarVentanaPrincipalFE(nullptr);
    PreguntarCliente = false;
    EntornoCobroFE::TearDown();
  }

  // A pending sale of one unit of each product, charged in cash as the till charges a "PSP" (an
  // "NCP" for the operation kind 1, a return), by the customer Clientes stands on. Its id.
  QString CobrarPSP(const QStringList& Codigos = {QStringLiteral("100")}, int Operacion = 0) {
    venta->Reiniciar();
    TipoOperacion = Operacion;
    for (const QString& c : Codigos) AgregarRenglon(c);
    pagos.clear();
    Pago(MedioPago::Efectivo, venta->TotalVenta.Abs().ADouble());
    EsPSP = true;
    const bool cobrado = Cobrar();
    EsPSP = false;
    EXPECT_TRUE(cobrado) << Textos().join(QStringLiteral(" | ")).toStdString();
    return Valor(QStringLiteral("SELECT id FROM Ventas ORDER BY rowid DESC LIMIT 1")).toString();
  }

  // The sale's header as the tests compare it.
  QVariantMap Cabecera(const QString& IdVenta) {
    return Filas(QStringLiteral("SELECT id, idtipodoc, idpv, idnumdoc, idcliente, cae, caefchvto, idpvcaea, "
                                "fcaeainformado, updatedon FROM Ventas WHERE id=") +
                 QuotedStr(IdVenta))
        .value(0);
  }
  // The numbers its items carry, in line order.
  QList<int> NumerosItems(const QString& IdVenta) {
    QList<int> r;
    for (const QVariantMap& f : Filas(QStringLiteral("SELECT idnumdoc FROM Ventasitems WHERE idventa=") +
                                      QuotedStr(IdVenta) + QStringLiteral(" ORDER BY idnumlinea")))
      r << f.value("idnumdoc").toInt();
    return r;
  }

  // This fortnight's CAEA as the fake issues it (after a login of its own).
  QString CAEADelFake() {
    EXPECT_TRUE(IniciarSesionFE());
    PasoCAEAQuincenal(TokenFE(), SignFE());
    const QString codigo = Ahora().date().day() <= 15 ? AFIPCAEA1Q : AFIPCAEA2Q;
    EXPECT_EQ(codigo.size(), 14);
    return codigo;
  }
  // A sale numbered under the CAEA and not yet informed: a charged "PSP" of the customer of that
  // code turned into a document of that type of the CAEA point of sale, numbered Numero.
  QString VentaCAEA(const QString& CAEA, int Numero, const QString& Tipo = QStringLiteral("FCB"),
                    const QString& Cliente = QStringLiteral("1"), const QStringList& Codigos = {QStringLiteral("100")}) {
    ElegirCliente(Cliente);
    const QString id = CobrarPSP(Codigos);
    Ejecutar(QStringLiteral("UPDATE Ventas SET idtipodoc = %1, idpvcaea = %2, idnumdoc = %3, cae = %4, "
                            "caefchvto = '20991231', fcaeainformado = NULL, updatedon = '2026-01-01T00:00:00.000Z' "
                            "WHERE id = %5")
                 .arg(QuotedStr(Tipo))
                 .arg(kPuntoVentaCAEA)
                 .arg(Numero)
                 .arg(QuotedStr(CAEA), QuotedStr(id)));
    Ejecutar(QStringLiteral("UPDATE Ventasitems SET idtipodoc = %1, idnumdoc = %2 WHERE idventa = %3")
                 .arg(QuotedStr(Tipo))
                 .arg(Numero)
                 .arg(QuotedStr(id)));
    ElegirCliente(QStringLiteral("1"));
    return id;
  }

  std::shared_ptr<TVentanaFEPrueba> ventana;
};
