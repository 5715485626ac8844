// Every command of a Hasar sale and of a generic document failing in turn, refused by the printer
// or left without an answer: each run ends with its step's message, or goes on where the step's
// answer is not read, sends nothing after the failing step, and leaves the printing flag clear.
#include "tests/impresora-fiscal-local/controlador/comprobante_hasar2g_prueba.h"

#include "fiscal/ucomprobantefiscal_comun.h"

#include <functional>

namespace {

const QString kVerifique = QStringLiteral(
    "\r\nVerifique que se haya realizado el Cierre Z del dia anterior. Verifique que esté configurado en Mostrova y en "
    "la Impresora Fiscal el tipo de responsabilidad frente al IVA y que coincidan.");

enum class TFalla { Rechazo, SinRespuesta };

// The n-th request's fault: refused in the printer's own words (off line, an execution error), or
// answered with an HTTP error, which the client reads as no answer.
void FallarEnesimo(TImpresoraHasarHttp& Impresora, int n, const QString& Comando, TFalla Falla) {
  for (int i = 1; i < n; ++i) Impresora.Servidor().ProgramarFallo(TFalloHttp{});
  TFalloHttp f;
  if (Falla == TFalla::Rechazo)
    f.Cuerpo = QStringLiteral(R"({"%1":{"Estado":{"Impresora":["ImpresoraOffLine"],"Fiscal":["ErrorEjecucion"]}}})")
                   .arg(Comando)
                   .toUtf8();
  else f.Estado = 500;
  Impresora.Servidor().ProgramarFallo(f);
}

// How a run whose k-th command of that name failed ends: its message, and how many commands the
// routine still sent before it stopped; nullopt where the run goes on.
struct TFin {
  QString Mensaje;
  int Despues = 0;
};
using TEsperado = std::function<std::optional<TFin>(const QString& Comando, int k, TFalla Falla)>;

void RecorrerFallos(const std::function<TResultadoHasar()>& Correr, const TEsperado& Esperado, bool TomaLaBandera) {
  // The commands of a run that goes through.
  QStringList comandos;
  {
    TImpresoraHasarHttp limpia;
    ASSERT_TRUE(limpia.Iniciar());
    IPImpresora = limpia.Direccion();
    const TResultadoHasar r = Correr();
    ASSERT_FALSE(r.Error) << r.Error->toStdString();
    for (const auto& e : limpia.Servidor().Diario()) comandos << e.Nombre;
  }
  const int apertura = int(comandos.indexOf("AbrirDocumento"));
  for (TFalla falla : {TFalla::Rechazo, TFalla::SinRespuesta}) {
    for (int n = 1; n <= comandos.size(); ++n) {
      const QString comando = comandos[n - 1];
      const int k = int(comandos.mid(0, n - 1).count(comando));
      SCOPED_TRACE(std::to_string(n) + " " + comando.toStdString() + (falla == TFalla::Rechazo ? " rechazo" : " mudo"));
      TImpresoraHasarHttp impresora;
      ASSERT_TRUE(impresora.Iniciar());
      IPImpresora = impresora.Direccion();
      FallarEnesimo(impresora, n, comando, falla);
      const TResultadoHasar r = Correr();
      const std::optional<TFin> esperado = Esperado(comando, k, falla);
      if (esperado) {
        ASSERT_TRUE(r.Error);
        EXPECT_EQ(*r.Error, esperado->Mensaje);
        EXPECT_EQ(int(impresora.Servidor().Diario().size()), n + esperado->Despues);
        if (TomaLaBandera) {
          EXPECT_EQ(r.Impreso, n - 1 > apertura);
        }
      } else {
        EXPECT_FALSE(r.Error) << r.Error->toStdString();
      }
      EXPECT_FALSE(ImpresionEnCurso);
    }
  }
}

}  // namespace

TEST_F(ComprobanteHasar2G, CadaFalloTerminaConSuMensaje) {
  AbrirCajonDeDinero = true;
  ClienteCon(QStringLiteral("Responsable Inscripto"), QStringLiteral("Kiosco SA"), QStringLiteral("30712345671"));
  Renglon({});
  Renglon({.Nombre = QStringLiteral("Queso"), .Descuentos = 10.0});
  const TVentaHasar venta{.Tipo = "FCA", .Tarjeta = 100, .Efectivo = 132, .CashOut = 500};

  const QString producto = QStringLiteral("No se puede imprimir comprobante. Error en producto: ");
  const TEsperado esperado = [&](const QString& c, int k, TFalla f) -> std::optional<TFin> {
    const bool rechazo = f == TFalla::Rechazo;
    const QString detalle = rechazo ? "Impresora: Offline. Error de ejecución." : "No hay respuesta de la impresora.";
    if (c == "ConsultarEstado")
      return rechazo ? std::optional<TFin>(TFin{"Hay conexión con la impresora fiscal. Pero hay un error: Offline"})
                     : std::nullopt;
    if (c == "CargarDatosCliente")
      return TFin{"No se pudieron establecer los datos del Cliente en la impresora fiscal."};
    // The cash-out voucher's opening is not read: its text and closing find nothing open.
    if (c == "AbrirDocumento")
      return k == 0 ? TFin{"No se pudo abrir el documento \"TiqueFacturaA\" en la impresora fiscal. " + detalle +
                           kVerifique}
                    : TFin{"No se pudo cerrar el documento.", 2};
    if (c == "ImprimirItem") return TFin{producto + (k == 0 ? "Yerba 1kg" : "Queso") + "\r\n" + detalle};
    if (c == "ImprimirDescuentoItem") return TFin{"No se puede imprimir comprobante. Error en Promocion: DESCUENTOS"};
    if (c == "ImprimirPago")
      return TFin{QString("No se puede imprimir comprobante. Error en medio de pago \"%1\".")
                      .arg(k == 0 ? "TARJETA" : "EFECTIVO")};
    if (c == "CerrarDocumento") return TFin{"No se pudo cerrar el documento."};
    return std::nullopt;  // the cancel, the drawer, the closing lines and the voucher's text
  };
  RecorrerFallos([&] { return Imprimir(venta); }, esperado, true);
}

TEST_F(ComprobanteHasar2G, CadaFalloDelDocumentoGenerico) {
  const TEsperado esperado = [](const QString& c, int, TFalla f) -> std::optional<TFin> {
    const bool rechazo = f == TFalla::Rechazo;
    if (c == "ConsultarEstado")
      return rechazo ? std::optional<TFin>(TFin{"Hay conexión con la impresora fiscal. Pero hay un error: Offline"})
                     : std::nullopt;
    if (c == "AbrirDocumento")
      return TFin{QString("No se pudo abrir el documento \"Generico\" en la impresora fiscal. ") +
                  (rechazo ? "Impresora: Offline. Error de ejecución." : "No hay respuesta de la impresora.") +
                  kVerifique};
    if (c == "CerrarDocumento") return TFin{"No se pudo cerrar el documento."};
    return std::nullopt;
  };
  const auto correr = [] {
    TResultadoHasar r;
    try {
      ImprimirDocumentoGenericoHasar({QStringLiteral("CIERRE DE CAJA"), QStringLiteral("Efectivo 100,00")});
    } catch (const Excepcion& e) {
      r.Error = e.Mensaje();
    }
    return r;
  };
  RecorrerFallos(correr, esperado, false);
}
