// What the Wi-Fi window decides, without a window: the argument lists handed to nmcli (a name
// stays one argument, the key is in none), the reading of the terse network list and the text
// shown for a run of the tool.
#include "settings/uconnectwifi.h"

#include <gtest/gtest.h>

TEST(WifiNmcli, ListasDeArgumentos) {
  EXPECT_EQ(ArgumentosListarRedesWifi(), QStringList({"-t", "-f", "IN-USE,SIGNAL,SSID", "device", "wifi", "list"}));
  const QString raro = QStringLiteral("Bar \"Lo de Tito\"; rm -rf ~");
  EXPECT_EQ(ArgumentosConectarWifi(raro), QStringList({"--ask", "device", "wifi", "connect", raro}));
  EXPECT_EQ(EntradaClaveWifi(QStringLiteral(" clave con blancos ")), QStringLiteral(" clave con blancos \n"));
  const QList<QStringList> borrar = ArgumentosBorrarRedWifi(raro);
  ASSERT_EQ(borrar.size(), 3);
  EXPECT_EQ(borrar[0], QStringList({"connection", "delete", raro + " 2"}));
  EXPECT_EQ(borrar[1], QStringList({"connection", "delete", raro + " 1"}));
  EXPECT_EQ(borrar[2], QStringList({"connection", "delete", raro}));
}

TEST(WifiNmcli, CamposTerse) {
  struct Caso {
    const char* linea;
    QStringList campos;
  };
  const Caso casos[] = {
      {"*:70:Casa", {"*", "70", "Casa"}},
      {" :40:Casa\\:Sur\\:2", {" ", "40", "Casa:Sur:2"}},
      {":55:barra\\\\:x", {"", "55", "barra\\", "x"}},
      {":55:fin\\", {"", "55", "fin\\"}},
      {"::", {"", "", ""}},
      {"", {""}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linea);
    EXPECT_EQ(PartirLineaTerse(QString::fromUtf8(c.linea)), c.campos);
  }
}

TEST(WifiNmcli, LecturaDeLaLista) {
  const TEstadoWifi e =
      LeerRedesWifi(QStringLiteral(" :40:Bar\n"
                                   " :62:Casa\\:Sur\n"
                                   " :50:\n"    // hidden network
                                   " :45:--\n"  // hidden, as older versions print it
                                   "*:70:Oficina\r\n"
                                   " :85:Bar\n"  // a second access point
                                   "basura\n"
                                   " :x:Sin señal\n"
                                   " :30: Blancos \n"
                                   "\n"));
  ASSERT_EQ(e.Redes.size(), 5);
  struct Esperada {
    const char* nombre;
    int intensidad;
    bool enUso;
  };
  const Esperada esperadas[] = {{"Bar", 85, false},
                                {"Casa:Sur", 62, false},
                                {"Oficina", 70, true},
                                {"Sin señal", 0, false},
                                {" Blancos ", 30, false}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(e.Redes[i].Nombre, QString::fromUtf8(esperadas[i].nombre));
    EXPECT_EQ(e.Redes[i].Intensidad, esperadas[i].intensidad);
    EXPECT_EQ(e.Redes[i].EnUso, esperadas[i].enUso);
  }
  EXPECT_TRUE(e.Conectado);
  EXPECT_EQ(e.RedEnUso, QStringLiteral("Oficina"));

  // The row in use may be the weaker of a name's two rows; nothing in use: not connected.
  const TEstadoWifi dos = LeerRedesWifi(QStringLiteral(" :90:Casa\n*:20:Casa\n"));
  ASSERT_EQ(dos.Redes.size(), 1);
  EXPECT_EQ(dos.Redes[0].Intensidad, 90);
  EXPECT_TRUE(dos.Redes[0].EnUso);
  EXPECT_EQ(dos.RedEnUso, QStringLiteral("Casa"));
  const TEstadoWifi nada = LeerRedesWifi(QStringLiteral(" :90:Casa\n"));
  EXPECT_FALSE(nada.Conectado);
  EXPECT_TRUE(nada.RedEnUso.isEmpty());
  EXPECT_TRUE(LeerRedesWifi(QString()).Redes.isEmpty());
}

TEST(WifiNmcli, TextoMostrado) {
  TResultadoNmcli r;
  EXPECT_EQ(r.Texto(), QStringLiteral("No se pudo ejecutar nmcli."));
  r.Iniciado = true;
  r.Errores = QStringLiteral("Error: No network with SSID 'X' found.");
  EXPECT_EQ(r.Texto(), r.Errores);
  r.Salida = QStringLiteral("Device 'wlan0' successfully activated.");
  EXPECT_EQ(r.Texto(), r.Salida);
}
