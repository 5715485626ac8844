// The kiosk close countdown, driven one tick at a time: the bar and the text follow the seconds,
// the count run out presses Apagar, each button gives its result.
#include "settings/ui/utimer.h"

#include "kit/ThemeButton.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

TEST(CuentaRegresiva, LlegaACeroYApaga) {
  TfrmTimer t;
  EXPECT_EQ(t.Total(), 30);
  EXPECT_EQ(t.lblPregunta->text(), "¿Quiere apagar el sistema ahora?");
  t.EstablecerTiempo(3);
  EXPECT_EQ(t.pbTiempo->maximum(), 3);
  EXPECT_EQ(t.pbTiempo->value(), 3);
  t.show();
  EXPECT_TRUE(t.Timer1.isActive());
  t.Timer1.stop();
  t.Timer1Timer();
  EXPECT_EQ(t.Restantes(), 2);
  EXPECT_EQ(t.pbTiempo->value(), 2);
  EXPECT_EQ(t.lblCuenta->text(), "El sistema se apagará automaticamente en 2 segundos.");
  EXPECT_TRUE(t.isVisible());
  t.Timer1Timer();
  EXPECT_TRUE(t.isVisible());
  t.Timer1Timer();
  EXPECT_FALSE(t.isVisible());
  EXPECT_EQ(t.result(), mrTimerApagar);
  EXPECT_FALSE(t.Timer1.isActive());
}

TEST(CuentaRegresiva, CadaBotonSuResultado) {
  struct Caso {
    TThemeButton* TfrmTimer::*Boton;
    int Resultado;
  };
  for (const Caso& c : {Caso{&TfrmTimer::btnApagar, 10}, Caso{&TfrmTimer::btnReiniciar, 6},
                        Caso{&TfrmTimer::btnSuspender, 11}, Caso{&TfrmTimer::btnCancelar, 2}}) {
    TfrmTimer t;
    t.show();
    (t.*c.Boton)->click();
    EXPECT_EQ(t.result(), c.Resultado);
    EXPECT_FALSE(t.isVisible());
    EXPECT_FALSE(t.Timer1.isActive());
  }
}
