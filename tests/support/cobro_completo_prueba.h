#pragma once
// Whole charges over the checkout fixture (tests/support/cobro_prueba.h): a recording sale host
// that hands the fixture's tables to the engine and answers the main-window calls, a payment
// capture that puts prepared payment lines into Tarjetas and returns a prepared result, and a
// pause that advances the fixed clock instead of waiting. The modal hook is the sale fixture's
// (mensajes, respuesta). Header-only: it links what the checkout tests link, plus the printing
// library for the printer advice.

#include "checkout/uanfitrioncobro.h"
#include "checkout/ucapturapago.h"
#include "data/globales_balanza.h"
#include "data/globales_impresion.h"
#include "data/reloj.h"
#include "printing/usugerenciaerror.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/cobro_prueba.h"

#include <QStringList>
#include <functional>
#include <vector>

// Records every call of the engine, in order, by name; answers as its fields say.
class TAnfitrionGrabador : public IAnfitrionCobro {
public:
  // Filled by the fixture: what CargarCobro hands over.
  std::function<void(TCobrarVenta&)> Cargar;
  QStringList Llamadas;
  bool FiscalAbierto = false;
  std::function<void()> AlTomarImportes;  // may raise
  Currency CopiaTarjeta, CopiaEfectivo, CopiaVuelto;

  void CargarCobro(TCobrarVenta& M) override {
    Llamadas << QStringLiteral("CargarCobro");
    if (Cargar) Cargar(M);
  }
  void BloquearControles() override { Llamadas << QStringLiteral("BloquearControles"); }
  void DesbloquearControles() override { Llamadas << QStringLiteral("DesbloquearControles"); }
  void CursorOcupado(bool Ocupado) override {
    Llamadas << (Ocupado ? QStringLiteral("CursorOcupado") : QStringLiteral("CursorNormal"));
  }
  void EnviarPedidoEnLAN() override { Llamadas << QStringLiteral("EnviarPedidoEnLAN"); }
  void InicializarCliSiTef() override { Llamadas << QStringLiteral("InicializarCliSiTef"); }
  void EstadoCustomerDisplay(int Estado) override {
    Llamadas << QStringLiteral("EstadoCustomerDisplay ") + QString::number(Estado);
  }
  void TomarImportesDePago(const TCobrarVenta& M) override {
    Llamadas << QStringLiteral("TomarImportesDePago");
    if (AlTomarImportes) AlTomarImportes();
    CopiaTarjeta = M.TotalTarjeta;
    CopiaEfectivo = M.TotalEfectivoEntregado;
    CopiaVuelto = M.Vuelto;
  }
  void PonerEnCeroImportesDePago() override {
    Llamadas << QStringLiteral("PonerEnCeroImportesDePago");
    CopiaTarjeta = CopiaEfectivo = CopiaVuelto = Currency();
  }
  bool ComprobanteFiscalAbierto() const override { return FiscalAbierto; }
  void CrearPedidoGeneral(int Tipo, const QString& Texto) override {
    Llamadas << QStringLiteral("CrearPedidoGeneral %1 %2").arg(Tipo).arg(Texto);
  }
  void CrearPedidoItemGeneralDesdeRenglones(TMemTable&) override {
    Llamadas << QStringLiteral("CrearPedidoItemGeneralDesdeRenglones");
  }
  void ImprimirReportesComprobante(TCobrarVenta&) override { Llamadas << QStringLiteral("ImprimirReportesComprobante"); }
  void ProcesarPedidoDeCierre(TCobrarVenta&) override { Llamadas << QStringLiteral("ProcesarPedidoDeCierre"); }
  void ImprimirComanda(TCobrarVenta&) override { Llamadas << QStringLiteral("ImprimirComanda"); }
  void ModificarPedidoDeCierre(TCobrarVenta&) override { Llamadas << QStringLiteral("ModificarPedidoDeCierre"); }
  void LimpiarMesaEnLAN(int Mesa) override { Llamadas << QStringLiteral("LimpiarMesaEnLAN ") + QString::number(Mesa); }
  void LimpiarForm() override { Llamadas << QStringLiteral("LimpiarForm"); }
  void LimpiarVenta() override { Llamadas << QStringLiteral("LimpiarVenta"); }
  QString SugerenciaDeError(const QString& Error) override { return ::SugerenciaDeError(Error); }
  // The status label the engine writes into (none unless a test gives one).
  IEtiquetaEstado* Etiqueta = nullptr;
  IEtiquetaEstado* EtiquetaEstado() override { return Etiqueta; }
};

// A status label that keeps every caption it is given, in order.
class TEtiquetaGrabadora : public IEtiquetaEstado {
public:
  void SetCaption(const QString& Texto) override { Textos << Texto; }
  QStringList Textos;
};

class EntornoCobroCompleto : public EntornoCobro {
protected:
  void SetUp() override {
    EntornoCobro::SetUp();
    if (HasFatalFailure()) return;
    ImpresionEnCurso = false;
    rMontoMaximoTicket = 0;
    rMontoMaximoTicketConsumidorFinal = 0;
    anfitrion.Cargar = [this](TCobrarVenta& M) {
      M.Clientes = &Clientes;
      M.Empresas = &Empresas;
      M.Renglones = &tblRenglones;
      M.Productos = &Productos;
      M.ProductosExtendidos = &ProductosExtendido;
      M.Vendedores = &Vendedores;
      M.Ventas = &Ventas;
      M.VentasItems = &VentasItems;
      M.Ventasstock = &Ventasstock;
      M.MovCaja = &MovCaja;
      M.Pedidos = &Pedidos;
      M.NombreCliente = Clientes.FieldByName(QStringLiteral("sCodCliente")).AsString() + QStringLiteral(" / ") +
                        Clientes.FieldByName(QStringLiteral("sRazonSocial")).AsString();
      M.EsCredito = venta->VentaACredito;
      M.RelojDudoso = RelojDudoso;
      M.VentaDePrueba = VentaDePrueba;
      M.EsPSP = EsPSP;
    };
    InstalarCapturaPago([this](const TSolicitudCobro& S) {
      solicitudes.push_back(S);
      for (const TTarjetas& l : pagos) Tarjetas.Add(std::make_unique<TTarjetas>(l));
      TResultadoCobro r = resultado;
      if (!resultadoFijado) {
        r.Aceptado = true;
        r.Total = S.Total;
        r.TotalSinBonificacion = S.TotalSinBonificacion;
        r.ImporteGiftCard = S.ImporteGiftCard;
      }
      return r;
    });
    EstablecerPausa([this](int ms) {
      pausas.push_back(ms);
      reloj->Avanzar(ms);
    });
  }
  void TearDown() override {
    InstalarCapturaPago({});
    RestablecerPausa();
    ImpresionEnCurso = false;
    rMontoMaximoTicket = 0;
    rMontoMaximoTicketConsumidorFinal = 0;
    TipoOperacion = 0;
    EntornoCobro::TearDown();
  }

  // A payment line the capture will add (Coeficiente 1 and TotalConCoeficiente = Total unless
  // changed on the returned line).
  TTarjetas& Pago(const QString& Tipo, double Total) {
    TTarjetas l;
    l.Tipo = Tipo;
    l.Total = l.TotalConCoeficiente = Total;
    l.Coeficiente = 1;
    if (Tipo == MedioPago::Efectivo) l.TotalBilletes = Total;
    pagos.push_back(l);
    return pagos.back();
  }
  // The capture returns this result instead of accepting the amounts it was handed.
  void Resultado(const TResultadoCobro& R) {
    resultado = R;
    resultadoFijado = true;
  }

  // A new engine for the sale in progress, driven by the recording host.
  std::unique_ptr<TCobrarVenta> Motor() {
    auto m = std::make_unique<TCobrarVenta>();
    m->Venta = venta.get();
    m->Principal = &anfitrion;
    return m;
  }
  // One whole charge; the engine stays for the checks.
  bool Cobrar() {
    motor = Motor();
    return motor->EjecutarCobro();
  }

  // The stored documents, oldest first: id, type, sign, gross total, creation time.
  QList<QVariantMap> Documentos() {
    return Filas(QStringLiteral("SELECT id, idtipodoc, iaplicstock, rtotbruto, fcreacion FROM Ventas ORDER BY rowid"));
  }
  // The texts of every message and question shown, in order.
  QStringList Textos() const {
    QStringList t;
    for (const TSolicitudMensaje& s : mensajes) t << s.Texto;
    return t;
  }
  // The log lines, in order, that are one of these step names.
  QStringList PasosEnElLog(const QStringList& Nombres) {
    QStringList r;
    for (const QString& l : Log().Textos())
      for (const QString& n : Nombres)
        if (l == n) r << n;
    return r;
  }

  TAnfitrionGrabador anfitrion;
  std::vector<TTarjetas> pagos;
  TResultadoCobro resultado;
  bool resultadoFijado = false;
  std::vector<TSolicitudCobro> solicitudes;
  std::vector<int> pausas;
  std::unique_ptr<TCobrarVenta> motor;
  bool RelojDudoso = false;
  bool VentaDePrueba = false;
  bool EsPSP = false;
};
