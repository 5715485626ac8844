// The network adapters as the kernel shows them, from a fake interface folder and wireless table.
#include "app/ured.h"
#include "kit/iconos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Escribir(const QString& archivo, const QByteArray& texto) {
  QDir().mkpath(QFileInfo(archivo).absolutePath());
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(texto);
}

// An adapter: its folder with a device link (a folder stands in), its state, and optionally the
// wireless marker.
void Adaptador(const QString& sys, const QString& nombre, const char* estado, bool inalambrico) {
  QDir().mkpath(sys + "/" + nombre + "/device");
  Escribir(sys + "/" + nombre + "/operstate", QByteArray(estado) + "\n");
  if (inalambrico) QDir().mkpath(sys + "/" + nombre + "/wireless");
}

}  // namespace

TEST(Red, AdaptadoresCableadoEInalambricoConSuSenal) {
  QTemporaryDir d;
  const QString sys = d.filePath("net");
  Adaptador(sys, "enp3s0", "down", false);
  Adaptador(sys, "eth1", "up", false);
  Adaptador(sys, "wlp2s0", "up", true);
  QDir().mkpath(sys + "/lo");  // loopback, no device
  Escribir(sys + "/lo/operstate", "unknown\n");
  QDir().mkpath(sys + "/docker0");  // virtual, no device
  Escribir(sys + "/docker0/operstate", "up\n");
  const QString tabla = d.filePath("wireless");
  Escribir(tabla,
           "Inter-| sta-|   Quality        |   Discarded packets\n"
           " face | tus | link level noise |  nwid  crypt   frag\n"
           "wlp2s0: 0000   56.  -54.  -256        0      0      0\n");

  const TEstadoRed r = LeerEstadoRed(sys, tabla);
  EXPECT_TRUE(r.HayCableada);
  EXPECT_TRUE(r.CableadaConectada);  // the connected wired adapter names the icon
  EXPECT_EQ(r.NombreCableada, "eth1");
  EXPECT_TRUE(r.HayWifi);
  EXPECT_TRUE(r.WifiConectada);
  EXPECT_EQ(r.NombreWifi, "wlp2s0");
  EXPECT_EQ(r.SenalWifi, 80);  // 56 of 70
}

TEST(Red, SinCarpetasNoHayAdaptadores) {
  const TEstadoRed r = LeerEstadoRed("/no/existe/net", "/no/existe/wireless");
  EXPECT_FALSE(r.HayCableada);
  EXPECT_FALSE(r.HayWifi);
  // Every level the clock may pick has its picture.
  TListaImagenesSVG* wifi = CrearIconosWifi(nullptr);
  EXPECT_EQ(wifi->Cantidad(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(wifi->Pixmap(i).isNull()) << i;
  delete wifi;
}
