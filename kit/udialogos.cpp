/*
 * Connects the message, text, number-with-text and option requests of the shared utilities to the
 * kit's modal windows. InstalarDialogos registers one lambda per request kind; each opens its
 * window inside EnHiloPrincipalConResultado and turns the outcome into the requester's own type.
 * For messages, the buttons chosen by BotonesDialogoDesde and the reading of the result in
 * BotonDesdeResultado form a pair and must change together.
 */
#include "kit/udialogos.h"

#include "kit/uinputquery.h"
#include "kit/useleccionaopcion.h"
#include "data/ui/globales_ui.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace {

// The style hint that chooses the password character; everything else as the application's
// style draws it.
class TEstiloAsteriscos : public QProxyStyle {
public:
  // Only the mask character is replaced; the proxy passes the other hints to the base style, so a
  // masked edit otherwise looks like its neighbours.
  int styleHint(StyleHint hint, const QStyleOption* opcion, const QWidget* widget,
                QStyleHintReturn* retorno) const override {
    if (hint == QStyle::SH_LineEdit_PasswordCharacter) return int(QLatin1Char('*').unicode());
    return QProxyStyle::styleHint(hint, opcion, widget, retorno);
  }
};

}  // namespace

void EnmascararConAsteriscos(QLineEdit* Edit) {
  if (!Edit) return;
  // One style for the whole run: widgets do not own the style they are given.
  static TEstiloAsteriscos* estilo = new TEstiloAsteriscos();
  Edit->setStyle(estilo);
  Edit->setEchoMode(QLineEdit::Password);
}

// The window has one kind for both Confirmacion and Pregunta. The return after the switch serves a
// value outside the enumeration.
TTipoDialogo TipoDialogoDesde(TTipoMensaje Tipo) {
  switch (Tipo) {
    case TTipoMensaje::Error: return TTipoDialogo::Error;
    case TTipoMensaje::Advertencia: return TTipoDialogo::Advertencia;
    case TTipoMensaje::Informacion: return TTipoDialogo::Informacion;
    case TTipoMensaje::Confirmacion:
    case TTipoMensaje::Pregunta: return TTipoDialogo::Confirmacion;
  }
  return TTipoDialogo::Informacion;
}

// OK stands for retry in the two retry sets, and BotonDesdeResultado reads it back that way.
TBotonesDialogo BotonesDialogoDesde(TJuegoBotones Botones) {
  switch (Botones) {
    case TJuegoBotones::Ok: return TBotonDialogo::Ok;
    case TJuegoBotones::OkCancelar:
    case TJuegoBotones::AbortarReintentarIgnorar:
    case TJuegoBotones::ReintentarCancelar: return TBotonDialogo::Ok | TBotonDialogo::Cancelar;
    case TJuegoBotones::SiNo:
    case TJuegoBotones::SiNoCancelar: return TBotonDialogo::Si | TBotonDialogo::No;
  }
  return TBotonDialogo::Ok;
}

// The same result means different answers by set: mrOk is Reintentar for AbortarReintentarIgnorar,
// and anything else there is Abortar, so Ignorar is never returned. For SiNo, closing without an
// answer counts as No.
TBoton BotonDesdeResultado(TJuegoBotones Botones, int Resultado) {
  switch (Botones) {
    case TJuegoBotones::Ok: return TBoton::Ok;
    case TJuegoBotones::OkCancelar: return Resultado == mrOk ? TBoton::Ok : TBoton::Cancelar;
    case TJuegoBotones::SiNo: return Resultado == mrYes ? TBoton::Si : TBoton::No;
    // The three-answer set tells No from a plain close: mrNo gives No, while mrCancel or 0 gives
    // Cancelar.
    case TJuegoBotones::SiNoCancelar:
      if (Resultado == mrYes) return TBoton::Si;
      if (Resultado == mrNo) return TBoton::No;
      return TBoton::Cancelar;
    case TJuegoBotones::AbortarReintentarIgnorar: return Resultado == mrOk ? TBoton::Reintentar : TBoton::Abortar;
    case TJuegoBotones::ReintentarCancelar: return Resultado == mrOk ? TBoton::Reintentar : TBoton::Cancelar;
  }
  return BotonPorDefecto(Botones);
}


void InstalarDialogos() {
  InstalarGanchoMensaje([](const TSolicitudMensaje& solicitud) {
    // The inner lambdas capture the request by reference, so they must finish before the outer
    // lambda returns; the result it waits for ensures that.
    return EnHiloPrincipalConResultado([&] {
      // A question of the message box itself keeps its own kind and buttons.
      if (solicitud.BotonesVentana != 0)
        return BotonDeResultado(MostrarMensajeVentana(solicitud.Titulo, solicitud.Texto,
                                                      static_cast<TTipoDialogo>(solicitud.TipoVentana),
                                                      TBotonesDialogo::fromInt(static_cast<int>(solicitud.BotonesVentana)),
                                                      solicitud.AceptarConEnter));
      const int resultado = MostrarMensajeVentana(solicitud.Titulo, solicitud.Texto, TipoDialogoDesde(solicitud.Tipo),
                                                  BotonesDialogoDesde(solicitud.Botones));
      return BotonDesdeResultado(solicitud.Botones, resultado);
    });
  });
  InstalarGanchoTexto([](const TSolicitudTexto& solicitud) {
    return EnHiloPrincipalConResultado([&]() -> std::optional<QString> {
      // The window edits this copy, which starts as the initial value, and the request itself
      // stays unchanged.
      QString texto = solicitud.ValorInicial;
      const bool aceptado =
          solicitud.Entrada == TTipoEntrada::CodigoNumerico
              ? IngresarCodigoNumericoVentana(solicitud.Titulo, solicitud.Texto, texto, solicitud.Oculto)
              : IngresarTextoVentana(solicitud.Titulo, solicitud.Texto, texto, solicitud.Oculto);
      // An empty optional means cancelled, which keeps it distinct from an accepted empty text.
      if (!aceptado) return std::nullopt;
      return texto;
    });
  });
  InstalarGanchoNumeroYTexto([](const TSolicitudTexto& solicitud) {
    return EnHiloPrincipalConResultado([&]() -> std::optional<TRespuestaNumeroYTexto> {
      // ValorInicial is not used here: number and text start from the defaults of the answer
      // structure.
      TRespuestaNumeroYTexto r;
      if (!IngresarNumeroYTextoVentana(solicitud.Titulo, solicitud.Texto, r.Numero, r.Texto, solicitud.Oculto))
        return std::nullopt;
      return r;
    });
  });
  InstalarVentanaSeleccionaOpcion([](const QString& titulo, const QList<TOpcionSeleccion>& opciones) {
    return EnHiloPrincipalConResultado([&] { return MostrarSeleccionaOpcion(titulo, opciones); });
  });
}
