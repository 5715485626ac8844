// The hooks into higher subsystems have a defined result while nothing is installed.
#include "tests/support/entorno.h"

namespace {
// Expects no cloud, message or text hook to be installed when a test begins; each test checks the
// defaults first and installs its own afterwards.
class Ganchos : public EntornoDatos {};
}  // namespace

TEST_F(Ganchos, SinNubeCadaLlamadaFallaConMensajeClaro) {
  QString a, b, error;
  TQuerySQL ds;
  const std::function<void()> llamadas[] = {
      [] { CreaTablaDesdeApi("Productos"); },
      [&] { ActualizarTablaDesdeApi("Productos", a, b); },
      [] { ObtenerDatosTablaDesdeApi("Modelos", "{}"); },
      [] { ObtenerDatosDesdeApi("Clientes/obtenerSaldoCliente?idcliente=1"); },
      [] { InicializarConfiguracion(); },
      [&] { (void)ActualizarRegistroRemoto("Productos", "id", ds, error); },
  };
  for (const auto& llamada : llamadas) {
    try {
      llamada();
      // ADD_FAILURE neither throws nor returns, so the remaining calls are still tried.
      ADD_FAILURE() << "no falló";
    } catch (const Excepcion& e) {
      // The text in parentheses is left unchecked, so it may differ from call to call.
      EXPECT_TRUE(e.Mensaje().startsWith("La sincronización con la nube no está disponible (")) << e.what();
    }
  }
  // Must succeed while the hooks are still empty, so a null record is settled without needing the
  // cloud.
  EXPECT_TRUE(GuardarRegistroTabla("Productos", nullptr, error));  // no record: nothing to do

  bool llamada = false;
  TGanchosNube nube;
  // An assignment, not a comparison: it records the call and returns true.
  nube.InicializarConfiguracion = [&] { return llamada = true; };
  InstalarGanchosNube(nube);
  EXPECT_TRUE(InicializarConfiguracion());
  EXPECT_TRUE(llamada);
}

TEST_F(Ganchos, MensajesSinVentanaSeRegistranYRespondenPorDefecto) {
  CapturarLog();
  struct Caso {
    TJuegoBotones botones;
    TBoton esperado;
  };
  // The default never confirms: No or Cancelar is chosen wherever offered, and Ok only when it is
  // the sole button.
  const Caso casos[] = {{TJuegoBotones::Ok, TBoton::Ok},
                        {TJuegoBotones::OkCancelar, TBoton::Cancelar},
                        {TJuegoBotones::SiNo, TBoton::No},
                        {TJuegoBotones::SiNoCancelar, TBoton::Cancelar},
                        {TJuegoBotones::ReintentarCancelar, TBoton::Cancelar}};
  for (const Caso& c : casos)
    EXPECT_EQ(MensajeModal("Título", "¿Seguro?", TTipoMensaje::Confirmacion, c.botones), c.esperado);
  EXPECT_TRUE(m_canal[0]->Contiene("Mensaje sin ventana (Confirmación) Título: ¿Seguro?"));
  // No value, as opposed to an empty text, tells the caller that nobody answered.
  EXPECT_FALSE(PedirTextoModal({"Clave", "Ingrese CONFIRMO", "", false}).has_value());

  // Si differs from the No given without a window, so the result proves that the hook was asked.
  InstalarGanchoMensaje([](const TSolicitudMensaje& s) { return s.Tipo == TTipoMensaje::Pregunta ? TBoton::Si : TBoton::Ok; });
  InstalarGanchoTexto([](const TSolicitudTexto&) { return std::optional<QString>("CONFIRMO"); });
  EXPECT_EQ(MensajeModal("t", "x", TTipoMensaje::Pregunta, TJuegoBotones::SiNo), TBoton::Si);
  EXPECT_EQ(PedirTextoModal({}).value_or(""), "CONFIRMO");
}
